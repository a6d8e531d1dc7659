// The feel of a drag through the desktop's input path: pointer events go into the frame loop that
// the window's cursor callbacks feed, the real Game scene turns them into a roll. The same drag
// made briskly or slowly, with its movements paced to the frames or not, rolls the plane by the
// same amount; a drag across a portrait screen rolls it about one turn.
//
// The test prints its table of drags; docs/run-input.md quotes it.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "app/Boot.h"
#include "app/Options.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/render/FrameLoop.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiTree.h"
#include "run/GameTags.h"
#include "run/KRVGameController.h"

using Korvanta::KRVGameController;

namespace {

// A phone held upright, in the page's CSS pixels: the window is as many pixels wide.
constexpr int kWidth = 390, kHeight = 844;

struct DragRig {
  std::unique_ptr<Korvanta::App::Game> game;
  Engine::World* w = nullptr;
  std::unique_ptr<Engine::Gfx::FrameLoop> loop;
  double now = 0;
  double frame = 1.0 / 60;
  float unwrapped = 0, lastEuler = 0;

  explicit DragRig(double framePeriod = 1.0 / 60) : frame(framePeriod) {
    Korvanta::App::Options options;
    options.headless = true;
    options.settingsPath = ":memory:";
    game = Korvanta::App::Boot(options);
    w = game->world.get();
    loop = std::make_unique<Engine::Gfx::FrameLoop>(*w, nullptr);
    loop->Resize(kWidth, kHeight);
    Frames(5);
    auto* start = Engine::Ui::FindByPath(*w, "Canvas/MainMenu/Start/ButtonStart");
    EXPECT_TRUE(start && Engine::Ui::EventSystem::PressCenterOf(start));
    Frames(3);
    lastEuler = Euler();
  }
  KRVGameController* gc() const { return w->FindObjectOfType<KRVGameController>(); }
  float Euler() const { return gc()->playerController->transform().eulerAngles().z; }
  // One displayed frame; the rings are cleared away so that no crash cuts a long drag short.
  void Frame() {
    for (auto* wall : w->FindGameObjectsWithTag(Korvanta::Tags::Wall)) wall->SetActive(false);
    now += frame;
    loop->UpdateAndDraw(now);
    float e = Euler(), step = std::fmod(e - lastEuler + 540.0f, 360.0f) - 180;
    unwrapped += step;
    lastEuler = e;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  // A drag of `dx` pixels in `seconds`, its movements `every` seconds apart (0: one a frame),
  // then the roll it gives once the plane has settled.
  float Drag(float dx, double seconds, double every = 0) {
    const float x0 = dx > 0 ? 20 : kWidth - 20, y = 600;
    if (every <= 0) every = frame;
    const int moves = std::max(1, static_cast<int>(std::lround(seconds / every)));
    const float before = unwrapped;
    const double t0 = now;
    loop->PointerDown(x0, y);
    for (int i = 1; i <= moves; ++i) {
      const double at = t0 + seconds * i / moves;
      while (now + frame <= at + 1e-9) Frame();
      loop->PointerMove(x0 + dx * static_cast<float>(i) / static_cast<float>(moves), y);
    }
    loop->PointerUp(x0 + dx, y);
    Frames(static_cast<int>(2.0 / frame));
    EXPECT_FALSE(KRVGameController::isPaused(*w)) << "the run ended during the drag";
    return unwrapped - before;
  }
};

}  // namespace

TEST(DragFeel, TheRollIsTheDistanceDraggedAtAnySpeed) {
  struct Case {
    float pixels;
    const char* name;
  } cases[] = {{10, "10 px"}, {20, "20 px"}, {40, "40 px"}, {60, "60 px"}, {0.9f * kWidth, "90% width"}};
  struct Pace {
    double frame, every;
    const char* name;
  } paces[] = {
      {1.0 / 60, 0, "moves a frame apart, 60 Hz"},
      {1.0 / 60, 0.02, "touch moves every 20 ms, 60 Hz"},
      {1.0 / 144, 0.008, "mouse moves every 8 ms, 144 Hz"},
      {1.0 / 30, 0.01, "several moves a frame, 30 Hz"},
  };
  std::printf("%-32s %-10s %8s %8s\n", "pace", "drag", "0.15 s", "1.5 s");
  for (const auto& p : paces) {
    DragRig rig(p.frame);
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(p.name) + ", " + c.name);
      const float fast = rig.Drag(c.pixels, 0.15, p.every);
      const float slow = rig.Drag(-c.pixels, 1.5, p.every);
      std::printf("%-32s %-10s %7.0f° %7.0f°\n", p.name, c.name, fast, -slow);
      EXPECT_NEAR(-slow / fast, 1, 0.2) << fast << "° briskly, " << -slow << "° slowly";
      // One turn for the whole width of a portrait screen (360 points); the first 3 points of a
      // press are no drag yet.
      const float points = c.pixels * 360 / kWidth;
      EXPECT_NEAR(fast, points - 1.5f, 1.5f + 0.05f * points);
    }
  }
}
