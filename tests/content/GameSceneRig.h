#pragma once
// The Game scene booted headless for tests that play it through the UI: press Start, drag a
// finger over the screen, read the plane's roll.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/Boot.h"
#include "app/Options.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiTree.h"
#include "run/KRVGameController.h"

namespace SceneRig {

constexpr float kFrame = 1.0f / 60;

struct GameSceneRig {
  std::unique_ptr<Korvanta::App::Game> game;
  Engine::World* w = nullptr;
  // `sets` are key=value configuration overrides; an empty `settingsPath` is the user's data
  // folder, ":memory:" keeps nothing.
  explicit GameSceneRig(std::vector<std::string> sets = {}, std::string settingsPath = {}) {
    Korvanta::App::Options options;
    options.headless = true;
    options.settingsPath = std::move(settingsPath);
    options.sets = std::move(sets);
    game = Korvanta::App::Boot(options);
    w = game->world.get();
    w->StepFrames(5, kFrame);
  }
  Korvanta::KRVGameController* gc() const { return w->FindObjectOfType<Korvanta::KRVGameController>(); }
  // Presses Start on the menu; the run is going two frames later. A caller that must not go on
  // after a failure here wraps the call in ASSERT_NO_FATAL_FAILURE.
  void Start() {
    auto* start = Engine::Ui::FindByPath(*w, "Canvas/MainMenu/Start/ButtonStart");
    ASSERT_NE(start, nullptr);
    ASSERT_TRUE(Engine::Ui::EventSystem::PressCenterOf(start));
    w->StepFrames(2, kFrame);
    ASSERT_FALSE(Korvanta::KRVGameController::isPaused(*w));
  }
  // A finger from (x, y) moved by (dx, dy) points over `frames` frames, then lifted: one frame
  // after the press, one after each move and one after the lift.
  void Drag(float x, float y, float dx, float dy, int frames = 8) {
    const float scale = Engine::Ui::Screen::Of(*w).scale();
    w->input().PointerDown(x * scale, y * scale);
    w->Step(kFrame);
    for (int i = 1; i <= frames; ++i) {
      w->input().PointerMove((x + dx * i / frames) * scale, (y + dy * i / frames) * scale);
      w->Step(kFrame);
    }
    w->input().PointerUp((x + dx) * scale, (y + dy) * scale);
    w->Step(kFrame);
  }
  // The plane's roll in degrees, -180 to 180.
  float Roll() const {
    float z = gc()->playerController->transform().eulerAngles().z;
    return z > 180 ? z - 360 : z;
  }
};

}  // namespace SceneRig
