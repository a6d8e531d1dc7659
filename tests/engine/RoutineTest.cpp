#include <gtest/gtest.h>

#include <string>

#include "core/Routine.h"
#include "engine/World.h"

using namespace Engine;

namespace {

struct Host : Component {
  std::string log;
  int64_t resumedAtFrame = -1;

  Routine Wait(float seconds) {
    log += "<";
    co_await WaitForSeconds{seconds};
    resumedAtFrame = world().time().frameCount;
    log += ">";
  }
  Routine Frames(int n) {
    for (int i = 0; i < n; ++i) {
      log += std::to_string(i);
      co_await WaitForNextFrame{};
    }
    log += "done";
  }
  Routine Outer() {
    log += "[";
    co_await Frames(2);
    log += "]";
    co_await WaitForSeconds{0};
    log += "!";
  }
  Routine HidesItself() {
    log += "a";
    gameObject()->SetActive(false);
    log += "b";  // runs on to its next wait, like any code after a call
    co_await WaitForNextFrame{};
    log += "never";
  }
};

Host* MakeHost(World& w) { return w.CreateObject("host")->AddComponent<Host>(); }

}  // namespace

TEST(Routine, RunsAtOnceToItsFirstWaitAndResumesInGameTime) {
  struct Case {
    const char* what;
    float timeScale;
    float wait;
    int64_t resumeFrame;  // frames of 0.02 s, counted from 1
  } cases[] = {
      {"a wait of 0 lasts to the next frame", 1, 0, 1},
      {"a negative wait too", 1, -3, 1},
      {"a tenth of a second", 1, 0.1f, 5},
      {"at half speed it takes twice as many frames", 0.5f, 0.1f, 10},
      {"stopped time never ends a timed wait", 0, 0.1f, -1},
  };
  for (auto& c : cases) {
    World w;
    w.time().timeScale = c.timeScale;
    auto* h = MakeHost(w);
    h->StartRoutine(h->Wait(c.wait));
    EXPECT_EQ(h->log, "<") << c.what;
    w.StepFrames(40, 0.0201f);  // a hair over 0.02 so that frame k is past k * 0.02
    EXPECT_EQ(h->resumedAtFrame, c.resumeFrame) << c.what;
  }
}

TEST(Routine, NextFrameWaitsAndNestedRoutinesResumeInOrder) {
  World w;
  w.time().timeScale = 0;  // frames go on when time stands still, and so do frame waits
  auto* h = MakeHost(w);
  h->StartRoutine(h->Outer());
  EXPECT_EQ(h->log, "[0");
  w.Step(0.02f);
  EXPECT_EQ(h->log, "[01");
  w.Step(0.02f);
  EXPECT_EQ(h->log, "[01done]");
  w.Step(0.02f);
  EXPECT_EQ(h->log, "[01done]!");
  EXPECT_EQ(w.RunningRoutines(), 0u);
}

TEST(Routine, HidingTheObjectEndsItsRoutinesForGood) {
  World w;
  auto* h = MakeHost(w);
  h->StartRoutine(h->Frames(100));
  h->StartRoutine(h->Outer());
  w.Step(0.02f);
  EXPECT_EQ(w.RunningRoutines(), 3u);  // the outer, the one it waits on, and the other
  h->gameObject()->SetActive(false);
  EXPECT_EQ(w.RunningRoutines(), 0u);
  std::string before = h->log;
  EXPECT_EQ(h->StartRoutine(h->Frames(1)), 0u) << "nothing starts on a hidden object";
  h->gameObject()->SetActive(true);
  w.StepFrames(5);
}

TEST(Routine, ARoutineThatHidesItsOwnObjectStopsAtItsNextWait) {
  World w;
  auto* h = MakeHost(w);
  h->StartRoutine(h->HidesItself());
  EXPECT_EQ(h->log, "ab");
  h->gameObject()->SetActive(true);
  w.StepFrames(3);
  EXPECT_EQ(h->log, "ab");
  EXPECT_EQ(w.RunningRoutines(), 0u);
}

TEST(Routine, StoppingOrDestroyingEndsIt) {
  World w;
  auto* a = MakeHost(w);
  auto* b = MakeHost(w);
  RoutineId id = a->StartRoutine(a->Frames(100));
  b->StartRoutine(b->Frames(100));
  b->StartRoutine(b->Wait(1));
  a->StopRoutine(id);
  w.Destroy(b->gameObject());
  w.StepFrames(3);
  EXPECT_EQ(a->log, "0");
  EXPECT_EQ(w.RunningRoutines(), 0u);
}

TEST(Routine, DestroyingAComponentEndsWhatIsLeftOfItsRoutinesWhateverEndedBefore) {
  // Its routines end in every way first (returned, nested, stopped, stopped while running):
  // what is left must still end with it and never run on.
  struct Mixed : Host {
    Routine StopsItself(RoutineId* self) {
      co_await WaitForNextFrame{};  // its id is known from here on
      StopRoutine(*self);
      log += "s";
      co_await WaitForNextFrame{};
      log += "never";
    }
  };
  World w;
  auto* h = w.CreateObject("host")->AddComponent<Mixed>();
  h->StartRoutine(h->Wait(0));  // returns on the next frame
  h->StartRoutine(h->Outer());  // a nested routine on the same component
  RoutineId stopped = h->StartRoutine(h->Frames(100));
  h->StopRoutine(stopped);
  RoutineId self = 0;
  self = h->StartRoutine(h->StopsItself(&self));
  h->StartRoutine(h->Frames(1000));  // still running when the object goes
  w.StepFrames(5);
  EXPECT_EQ(w.RunningRoutines(), 1u);
  std::string before = h->log;
  w.Destroy(h->gameObject());
  w.StepFrames(3);
  EXPECT_EQ(w.RunningRoutines(), 0u);
  EXPECT_NE(before.find('s'), std::string::npos);
  EXPECT_EQ(before.find("never"), std::string::npos);
}
