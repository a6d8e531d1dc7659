// Space and Enter press the main button of the screen on top: the marked one that wins by rank,
// and only one the player could press with the mouse too.

#include <gtest/gtest.h>

#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Element.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/MainButton.h"
#include "engine/ui/Screen.h"

namespace Engine {
namespace {

class MainButtonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    World::BuildScope scope(world);
    Ui::EnsureEventSystem(world);
    canvas = Ui::CreateCanvas(world, "Canvas");
    start = Button("Start", {0, -100}, canvas, 1);
    store = Button("Store", {0, 100}, canvas);
  }
  // A button at `at`; marked as a main action of `rank` unless the rank is negative.
  GameObject* Button(const char* name, Vec2 at, GameObject* parent, int rank = -1) {
    auto* b = Ui::CreateElement(world, name, parent);
    Ui::Rt(b)->Position(at).Size({160, 60});
    b->AddComponent<Ui::Image>();
    b->AddComponent<Ui::Button>();
    if (rank >= 0) b->AddComponent<Ui::MainButton>()->rank = rank;
    return b;
  }
  World world;
  GameObject* canvas = nullptr;
  GameObject* start = nullptr;
  GameObject* store = nullptr;
};

TEST_F(MainButtonTest, TheMarkedButtonIsPressedAndAnUnmarkedOneNever) {
  EXPECT_EQ(Ui::FindMainButton(world), start);
  EXPECT_TRUE(Ui::PressMainButton(world));
  EXPECT_EQ(world.input().PendingPointerEvents(), 2u);  // a press and a release, as a click
  start->GetComponent<Ui::MainButton>()->SetEnabled(false);
  EXPECT_EQ(Ui::FindMainButton(world), nullptr);  // the store button has no mark
  EXPECT_FALSE(Ui::PressMainButton(world));
}

TEST_F(MainButtonTest, TheLowestRankWinsAndTheTopmostAmongEqualRanks) {
  World::BuildScope scope(world);
  auto* dialog = Ui::CreateCanvas(world, "Dialog", 1);
  GameObject* thanks = Button("NoThanks", {0, 200}, dialog, 3);
  EXPECT_EQ(Ui::FindMainButton(world), start);  // rank 1 over rank 3, though below it
  GameObject* skip = Button("Skip", {0, -200}, canvas, 0);
  EXPECT_EQ(Ui::FindMainButton(world), skip);
  skip->SetActive(false);
  GameObject* again = Button("Again", {0, 0}, canvas, 1);  // drawn after Start, so above it
  EXPECT_EQ(Ui::FindMainButton(world), again);
  again->SetActive(false);
  start->GetComponent<Ui::Button>()->interactable = false;
  EXPECT_EQ(Ui::FindMainButton(world), thanks);  // the next rank once the best cannot be pressed
}

TEST_F(MainButtonTest, ButtonsThatCannotBeReachedAreNotPressed) {
  start->GetComponent<Ui::Button>()->interactable = false;
  EXPECT_EQ(Ui::FindMainButton(world), nullptr);
  start->GetComponent<Ui::Button>()->interactable = true;
  World::BuildScope scope(world);
  auto* ad = Ui::CreateCanvas(world, "Advert", 10);  // a full-screen advertisement on top
  ad->AddComponent<Ui::Image>();
  EXPECT_EQ(Ui::FindMainButton(world), nullptr);
  EXPECT_FALSE(Ui::PressMainButton(world));
  EXPECT_EQ(world.input().PendingPointerEvents(), 0u);
}

}  // namespace
}  // namespace Engine
