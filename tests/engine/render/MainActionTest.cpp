// Space and Enter press the main button of the screen on top, and only one the player could
// press with the mouse too.

#include <gtest/gtest.h>

#include "engine/World.h"
#include "engine/render/FrameLoop.h"
#include "engine/render/MainAction.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Element.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/MainButton.h"
#include "engine/ui/Screen.h"

namespace Engine {
namespace {

class MainActionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    World::BuildScope scope(world);
    Ui::EnsureEventSystem(world);
    canvas = Ui::CreateCanvas(world, "Canvas");
    start = Button("Start", "ButtonStart", {0, -100});
    store = Button("Store", "ButtonStore", {0, 100});
  }
  GameObject* Button(const char* group, const char* name, Vec2 at, GameObject* parent = nullptr) {
    auto* g = Ui::CreateElement(world, group, parent ? parent : canvas);
    Ui::Rt(g)->Position(at).Size({160, 60});
    auto* b = Ui::CreateElement(world, name, g);
    Ui::Rt(b)->Stretch();
    b->AddComponent<Ui::Image>();
    b->AddComponent<Ui::Button>();
    return b;
  }
  World world;
  GameObject* canvas = nullptr;
  GameObject* start = nullptr;
  GameObject* store = nullptr;
};

TEST_F(MainActionTest, TheStartButtonIsTheMenusMainAction) {
  EXPECT_EQ(Gfx::FindMainButton(world), start);
  EXPECT_TRUE(Gfx::PressMainButton(world));
  EXPECT_EQ(world.input().PendingPointerEvents(), 2u);  // a press and a release, as a click
}

TEST_F(MainActionTest, AMarkedButtonWinsOverNamesAndTheTopmostNameWins) {
  store->AddComponent<Ui::MainButton>();
  EXPECT_EQ(Gfx::FindMainButton(world), store);
  store->GetComponent<Ui::MainButton>()->SetEnabled(false);
  World::BuildScope scope(world);
  auto* dialog = Ui::CreateCanvas(world, "Dialog", 1);
  GameObject* thanks = Button("NoThanks", "Button", {0, 200}, dialog);
  EXPECT_EQ(Gfx::FindMainButton(world), start);  // "start" ranks above "no thanks"
  start->GetComponent<Ui::Button>()->interactable = false;
  EXPECT_EQ(Gfx::FindMainButton(world), thanks);
}

TEST_F(MainActionTest, ButtonsThatCannotBeReachedAreNotPressed) {
  start->GetComponent<Ui::Button>()->interactable = false;
  EXPECT_EQ(Gfx::FindMainButton(world), nullptr);
  start->GetComponent<Ui::Button>()->interactable = true;
  World::BuildScope scope(world);
  auto* ad = Ui::CreateCanvas(world, "Advert", 10);  // a full-screen advertisement on top
  ad->AddComponent<Ui::Image>();
  EXPECT_EQ(Gfx::FindMainButton(world), nullptr);
  EXPECT_FALSE(Gfx::PressMainButton(world));
  EXPECT_EQ(world.input().PendingPointerEvents(), 0u);
}

// The one key policy every backend hands its keys to.
TEST_F(MainActionTest, KeysPauseResumeOrPressTheMainButton) {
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
    Gfx::FrameLoop loop(world, nullptr);
    loop.SetPaused(c.pausedBefore);
    world.input().ClearPendingPointerEvents();
    loop.KeyPressed(c.key);
    EXPECT_EQ(loop.paused(), c.pausedAfter) << c.what;
    EXPECT_EQ(world.input().PendingPointerEvents(), c.queued) << c.what;
    loop.SetPaused(false);
  }
}

}  // namespace
}  // namespace Engine
