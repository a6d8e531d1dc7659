// The shared frame loop: real time in, world steps out; pausing stops time and tells every
// component; a press while paused only resumes; frames are paced when vertical sync is off.

#include <gtest/gtest.h>

#include <optional>

#include "engine/World.h"
#include "engine/render/FrameDrawer.h"
#include "engine/render/FrameLoop.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Element.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/MainButton.h"
#include "engine/ui/Screen.h"
#include "engine/ui/TextField.h"

namespace Engine {
namespace {

struct PauseProbe : Component {
  std::vector<bool> calls;
  void OnApplicationPause(bool paused) override { calls.push_back(paused); }
};

class FrameLoopTest : public ::testing::Test {
 protected:
  FrameLoopTest() : loop(world, nullptr) { probe = world.CreateObject("Probe")->AddComponent<PauseProbe>(); }
  World world;
  Gfx::FrameLoop loop;
  PauseProbe* probe;
};

TEST_F(FrameLoopTest, StepsByTheRealTimeBetweenFrames) {
  loop.UpdateAndDraw(100.0);  // the first frame has no previous one: a nominal 1/60
  EXPECT_FLOAT_EQ(world.time().unscaledDeltaTime, 1.0f / 60);
  loop.UpdateAndDraw(100.05);
  EXPECT_NEAR(world.time().unscaledDeltaTime, 0.05f, 1e-4f);
  EXPECT_EQ(world.time().frameCount, 2);
}

TEST_F(FrameLoopTest, PauseFreezesTheWorldAndTellsComponentsAndResumingSkipsThePausedTime) {
  loop.UpdateAndDraw(1.0);
  loop.SetPaused(true);
  loop.SetPaused(true);  // once is enough
  EXPECT_EQ(probe->calls, std::vector<bool>{true});
  EXPECT_TRUE(world.applicationPaused());
  double gameTime = world.time().time;
  loop.UpdateAndDraw(2.0);
  loop.UpdateAndDraw(30.0);
  EXPECT_EQ(world.time().frameCount, 1);
  EXPECT_EQ(world.time().time, gameTime);

  loop.SetPaused(false);
  EXPECT_EQ(probe->calls, (std::vector<bool>{true, false}));
  loop.UpdateAndDraw(40.0);  // ten seconds after the last frame, but none of it was play
  EXPECT_FLOAT_EQ(world.time().unscaledDeltaTime, 1.0f / 60);
}

TEST_F(FrameLoopTest, APressWhilePausedOnlyResumes) {
  loop.SetPaused(true);
  loop.PointerDown(10, 10);
  loop.PointerMove(20, 10);
  loop.PointerUp(20, 10);
  EXPECT_FALSE(loop.paused());
  EXPECT_EQ(world.input().PendingPointerEvents(), 0u);
  loop.PointerDown(10, 10);  // the next press is the game's again
  loop.PointerUp(10, 10);
  EXPECT_EQ(world.input().PendingPointerEvents(), 2u);
}

// The one key policy every backend hands its keys to.
TEST_F(FrameLoopTest, KeysPauseResumeOrPressTheMainButton) {
  {
    World::BuildScope scope(world);
    Ui::EnsureEventSystem(world);
    auto* start = Ui::CreateElement(world, "Start", Ui::CreateCanvas(world, "Canvas"));
    Ui::Rt(start)->Size({160, 60});
    start->AddComponent<Ui::Image>();
    start->AddComponent<Ui::Button>();
    start->AddComponent<Ui::MainButton>();
  }
  struct Case {
    const char* what;
    bool pausedBefore;
    Key key;
    bool pausedAfter;
    size_t queued;  // pointer events: 2 for a press of the main button
  };
  const Case cases[] = {
      {"Escape pauses", false, Key::Escape, true, 0},
      {"Escape resumes", true, Key::Escape, false, 0},
      {"Space presses the main button", false, Key::Space, false, 2},
      {"Enter presses the main button", false, Key::Enter, false, 2},
      {"Space only resumes", true, Key::Space, false, 0},
      {"Enter only resumes", true, Key::Enter, false, 0},
  };
  for (const Case& c : cases) {
    loop.SetPaused(c.pausedBefore);
    world.input().ClearPendingPointerEvents();
    loop.KeyPressed(c.key);
    EXPECT_EQ(loop.paused(), c.pausedAfter) << c.what;
    EXPECT_EQ(world.input().PendingPointerEvents(), c.queued) << c.what;
    loop.SetPaused(false);
  }
}

TEST_F(FrameLoopTest, WhileAFieldTakesTypingTheKeysAreTheFieldsAndTheMainButtonRests) {
  Ui::TextField* field = nullptr;
  {
    World::BuildScope scope(world);
    Ui::EnsureEventSystem(world);
    auto* canvas = Ui::CreateCanvas(world, "Canvas");
    auto* start = Ui::CreateElement(world, "Start", canvas);
    Ui::Rt(start)->Size({160, 60});
    start->AddComponent<Ui::Image>();
    start->AddComponent<Ui::Button>();
    start->AddComponent<Ui::MainButton>();
    auto* name = Ui::CreateElement(world, "Name", canvas);
    Ui::Rt(name)->Position({0, -120}).Size({200, 40});
    field = name->AddComponent<Ui::TextField>();
  }
  loop.UpdateAndDraw(1.0);
  field->Focus();
  ASSERT_TRUE(field->focused());
  struct Case {
    const char* what;
    bool paused;
    Key key;
    size_t textEvents;
    bool pausedAfter;
  };
  const Case cases[] = {
      {"Enter submits", false, Key::Enter, 1, false},
      {"Escape cancels and does not pause", false, Key::Escape, 1, false},
      {"Backspace deletes", false, Key::Backspace, 1, false},
      {"Space comes as a character, not as a key", false, Key::Space, 0, false},
      {"paused, Escape resumes", true, Key::Escape, 0, false},
  };
  for (const Case& c : cases) {
    loop.SetPaused(c.paused);
    world.input().ClearPendingPointerEvents();
    loop.KeyPressed(c.key);
    EXPECT_EQ(world.input().PendingPointerEvents(), 0u) << c.what << ": no press of the main button";
    EXPECT_EQ(world.input().PendingTextEvents(), c.textEvents) << c.what;
    EXPECT_EQ(loop.paused(), c.pausedAfter) << c.what;
    loop.SetPaused(false);
    world.input().DispatchTextEvents();
    field->Focus();
  }
  loop.CharactersTyped("Zoë");
  loop.UpdateAndDraw(1.02);
  EXPECT_EQ(field->value(), "Zoë");
  loop.SetPaused(true);
  loop.CharactersTyped("x");
  EXPECT_EQ(world.input().PendingTextEvents(), 0u) << "nothing is typed into a paused game";
  loop.SetPaused(false);
  field->Blur();
  loop.KeyPressed(Key::Backspace);
  loop.CharactersTyped("y");
  EXPECT_EQ(world.input().PendingTextEvents(), 0u);
  EXPECT_EQ(world.input().PendingPointerEvents(), 0u) << "Backspace means nothing to the game";
}

TEST_F(FrameLoopTest, PausingDuringADragCancelsThePress) {
  loop.PointerDown(10, 10);
  loop.PointerMove(50, 10);
  world.input().ClearPendingPointerEvents();
  loop.SetPaused(true);
  EXPECT_EQ(world.input().PendingPointerEvents(), 1u);  // the cancel; the press is not resumed later
  loop.SetPaused(false);
  loop.PointerUp(50, 10);
  EXPECT_EQ(world.input().PendingPointerEvents(), 1u);
}

TEST_F(FrameLoopTest, TheAutopilotPlaysBeforeEachStepButNotWhilePaused) {
  std::vector<int64_t> seen;  // the frame count the autopilot saw
  loop.autopilot = [&] { seen.push_back(world.time().frameCount); };
  loop.UpdateAndDraw(1.0);
  loop.UpdateAndDraw(1.1);
  loop.SetPaused(true);
  loop.UpdateAndDraw(1.2);
  loop.SetPaused(false);
  loop.UpdateAndDraw(1.3);
  EXPECT_EQ(seen, (std::vector<int64_t>{0, 1, 2}));
}

TEST_F(FrameLoopTest, PacesFramesToTheTargetWhenVerticalSyncIsOff) {
  world.time().vSyncCount = 0;
  world.time().targetFrameRate = 50;
  EXPECT_EQ(loop.swapInterval(), 0);
  loop.UpdateAndDraw(1.0);
  EXPECT_DOUBLE_EQ(loop.nextFrameTime(), 1.02);
  loop.UpdateAndDraw(1.021);  // a little late: the cadence holds
  EXPECT_DOUBLE_EQ(loop.nextFrameTime(), 1.04);
  loop.UpdateAndDraw(3.0);  // after a stall the cadence starts afresh instead of rushing
  EXPECT_DOUBLE_EQ(loop.nextFrameTime(), 3.02);

  world.time().vSyncCount = 1;  // the display paces the frames
  loop.UpdateAndDraw(3.02);
  EXPECT_EQ(loop.nextFrameTime(), 0);
  EXPECT_EQ(loop.swapInterval(), 1);
}

// What the resolution scale is told: the time from the start of a frame to its swap, or where
// the display paces frames the time between them; never the made-up first interval after a
// start or a pause. No GL here: a drawer that was never set up only builds its lists.
TEST(FrameLoopTiming, TellsTheResolutionScaleWhatFramesTake) {
  struct Case {
    const char* what;
    bool paced;      // the browser's animation frames
    int vSync;       // the game's swap interval
    double workMs;   // from UpdateAndDraw to the swap
    double everyMs;  // between frames
    bool down;       // the scale steps down (and, as the times stay, back up)
  };
  const Case cases[] = {
      {"slow frames step down", false, 0, 30, 33.3, true},
      {"fast frames on a slow clock do not", false, 0, 5, 50, false},
      {"with vertical sync a swap that waits for the display is not late", false, 1, 19, 16.7, false},
      {"paced frames a refresh late step down", true, 0, 5, 33.3, true},
      {"paced frames on time do not", true, 0, 30, 16.7, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    World world;
    Gfx::FrameDrawer drawer;
    drawer.resolution().SetFixed(std::nullopt);
    Gfx::FrameLoop loop(world, &drawer);
    loop.Resize(90, 160);
    loop.pacedByDisplay = c.paced;
    world.time().vSyncCount = c.vSync;
    double now = 10;
    for (int i = 0; i < 3 * Gfx::ResolutionScale::kWindow; ++i) {
      loop.UpdateAndDraw(now);
      if (!c.paced) loop.FrameShown(now + c.workMs / 1000);
      now += c.everyMs / 1000;
      if (i % 25 == 24) {  // a pause now and then: the frame after it measures nothing
        loop.SetPaused(true);
        loop.SetPaused(false);
        now += 5;
      }
    }
    EXPECT_EQ(drawer.resolution().stepsDown() > 0, c.down);
  }
}

}  // namespace
}  // namespace Engine
