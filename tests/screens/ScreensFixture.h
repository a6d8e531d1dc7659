#pragma once
// The game's real screen layouts in a world of their own, driven as a player would: taps go
// through the UI event system at the centre of the named element.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/ui/ScreenLayouts.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTree.h"
#include "screens/Canvas.h"
#include "screens/CanvasPicks.h"
#include "screens/Game.h"
#include "screens/GameOver.h"
#include "screens/LevelComplete.h"
#include "screens/MainMenu.h"
#include "screens/Store.h"
#include "screens/TopPanel.h"

namespace ScreensTest {

inline constexpr float kFrame = 1.0f / 60;

// Records the names of raised events in order.
struct EventLog {
  std::vector<std::string> entries;
  template <class E>
  void Watch(E& event, const std::string& name) {
    event.AddUnownedListener([this, name](auto&&...) { entries.push_back(name); });
  }
  void Clear() { entries.clear(); }
  [[nodiscard]] int Count(const std::string& name) const {
    int n = 0;
    for (auto& e : entries) n += e == name;
    return n;
  }
};

class ScreensFixture : public ::testing::Test {
 protected:
  Engine::World world{7};
  Korvanta::Content::ScreenObjects objects;
  Canvases::Canvas* canvas = nullptr;
  Canvases::Store* store = nullptr;
  Canvases::CanvasPicks* chestRoom = nullptr;
  EventLog log;

  void SetUp() override {
    {
      Engine::World::BuildScope scope(world);
      objects = Korvanta::Content::BuildScreens(world, Korvanta::Content::SampleStoreCards());
    }
    canvas = objects.canvas->GetComponent<Canvases::Canvas>();
    store = objects.store->GetComponent<Canvases::Store>();
    chestRoom = objects.chestRoom->GetComponent<Canvases::CanvasPicks>();
    // As the controller's start-up does: both stand over the main canvas until rendered.
    objects.store->SetActive(false);
    objects.chestRoom->SetActive(false);
  }

  void Frames(int n = 1) { world.StepFrames(n, kFrame); }
  void Seconds(float s) { world.StepSeconds(s, kFrame); }

  [[nodiscard]] Engine::GameObject* At(const std::string& path) const { return Engine::Ui::FindByPath(world, path); }
  // A finger's tap on the element's centre, dispatched in the next frame.
  bool Tap(const std::string& path) {
    auto* go = At(path);
    if (!go || !Engine::Ui::EventSystem::PressCenterOf(go)) {
      ADD_FAILURE() << "cannot tap " << path;
      return false;
    }
    Frames(1);
    return true;
  }
  [[nodiscard]] bool Shown(const std::string& path) const { return Engine::Ui::IsShownElement(At(path)); }
  [[nodiscard]] std::string TextOf(const std::string& path) const {
    auto* go = At(path);
    auto* t = go ? go->GetComponent<Engine::Ui::Text>() : nullptr;
    return t ? t->text : "<no text at " + path + ">";
  }
  [[nodiscard]] float FillOf(const std::string& path) const {
    auto* go = At(path);
    auto* i = go ? go->GetComponent<Engine::Ui::Image>() : nullptr;
    return i ? i->fillAmount() : -1;
  }
  [[nodiscard]] bool Pressable(const std::string& path) const {
    auto* go = At(path);
    auto* b = go ? go->GetComponent<Engine::Ui::Button>() : nullptr;
    return b && b->IsInteractable();
  }
};

}  // namespace ScreensTest
