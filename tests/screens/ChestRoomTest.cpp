#include <algorithm>

#include "ScreensFixture.h"

using namespace ScreensTest;

namespace {
std::string PickPath(int i) { return "ChestRoom/Panel/Picks/Pick" + std::to_string(i); }
const std::string kButtons = "ChestRoom/Panel/Buttons/";
}  // namespace

class ChestRoomTest : public ScreensFixture {
 protected:
  std::vector<int> opened;  // prizes in the order the chests opened (the controller's view)
  void SetUp() override {
    ScreensFixture::SetUp();
    for (auto* pick : chestRoom->GetPicks())
      pick->OnItemPicked.AddUnownedListener([this, pick] { opened.push_back(pick->prize); });
    log.Watch(chestRoom->OnMorePicksRequested, "MorePicks");
    log.Watch(chestRoom->OnContinueButtonClicked, "Continue");
    log.Watch(chestRoom->OnNoThanksButtonClicked, "NoThanks");
    log.Watch(chestRoom->OnDeactivated, "Deactivated");
  }
  void Open(bool videoAvailable) {
    Canvases::CanvasPicks::rewardedVideoAvailable(world) = [videoAvailable] { return videoAvailable; };
    std::vector<int> prizes{20, 20, 20, 20, 20, 20, 20, 50, 250};
    chestRoom->Render(prizes, 3, true);
    EXPECT_TRUE(prizes.empty());
  }
  std::string State() const {
    std::string s;
    for (const char* b : {"PicksLeft", "Double", "NoThanks", "Continue"})
      if (Shown(kButtons + b)) s += std::string(s.empty() ? "" : "+") + b;
    return s;
  }
};

TEST_F(ChestRoomTest, RenderDealsEveryPrizeOnceAndShowsTheBestAndThePicks) {
  ASSERT_EQ(chestRoom->GetPicks().size(), 9u);
  Open(true);
  EXPECT_TRUE(Shown("ChestRoom"));
  EXPECT_EQ(TextOf("ChestRoom/Panel/BestPrize"), "Best prize:250");
  EXPECT_EQ(TextOf(kButtons + "PicksLeft/Text"), "3 Picks left");
  EXPECT_EQ(State(), "PicksLeft");
  std::vector<int> dealt;
  for (auto* p : chestRoom->GetPicks()) {
    dealt.push_back(p->GetPrize());
    EXPECT_FALSE(p->isOpened);
    EXPECT_EQ(TextOf(p->gameObject()->Path() + "/Open/Text"), std::to_string(p->GetPrize()));
  }
  // Which chest gets which prize is left open, so the prizes are sorted before the comparison.
  std::sort(dealt.begin(), dealt.end());
  EXPECT_EQ(dealt, (std::vector<int>{20, 20, 20, 20, 20, 20, 20, 50, 250}));
  // The prize texts are already filled in, but must stay hidden until a press.
  for (int i = 1; i <= 9; ++i) EXPECT_FALSE(Shown(PickPath(i) + "/Open"));
  // Best prize of an empty or negative list is 0.
  std::vector<int> negative(9, -5);
  chestRoom->Render(negative, 3, false);
  EXPECT_EQ(TextOf("ChestRoom/Panel/BestPrize"), "Best prize:0");
}

TEST_F(ChestRoomTest, ThreePicksThenTheOfferOrContinue) {
  for (bool video : {true, false}) {
    SCOPED_TRACE(video);
    opened.clear();
    // The second pass deals into the same room, so Render has to close the chests and restore the
    // picks.
    Open(video);
    for (int i = 1; i <= 3; ++i) {
      Tap(PickPath(i) + "/Button");
      EXPECT_TRUE(Shown(PickPath(i) + "/Open"));  // the open look shows its prize
    }
    EXPECT_EQ(opened.size(), 3u);
    EXPECT_EQ(State(), video ? "Double+NoThanks" : "Continue");
    Tap(PickPath(4) + "/Button");  // no picks left
    EXPECT_EQ(opened.size(), 3u);
    EXPECT_FALSE(Shown(PickPath(4) + "/Open"));
  }
}

TEST_F(ChestRoomTest, MorePicksThroughToTheNinthChest) {
  Open(true);
  for (int i = 1; i <= 3; ++i) Tap(PickPath(i) + "/Button");
  Tap(kButtons + "Double");
  EXPECT_EQ(log.Count("MorePicks"), 1);
  EXPECT_EQ(State(), "Double");  // no-thanks hides at once; the offer stays until picks come
  // The press on Double raises the event without adding picks; they come with this separate call.
  chestRoom->GivePicks(3);
  EXPECT_EQ(State(), "PicksLeft");
  EXPECT_EQ(TextOf(kButtons + "PicksLeft/Text"), "3 Picks left");
  for (int i = 4; i <= 6; ++i) Tap(PickPath(i) + "/Button");
  EXPECT_EQ(State(), "Double+NoThanks");
  Tap(kButtons + "Double");
  chestRoom->GivePicks(3);
  for (int i = 7; i <= 9; ++i) Tap(PickPath(i) + "/Button");
  EXPECT_EQ(State(), "Continue");  // the ninth ends the picking, not the offer
  EXPECT_EQ(opened.size(), 9u);
  Tap(PickPath(1) + "/Button");  // an opened chest ignores presses
  EXPECT_EQ(opened.size(), 9u);
  Tap(kButtons + "Continue/Button");
  EXPECT_EQ(log.Count("Continue"), 1);
  Seconds(Korvanta::Content::Timing::ChestRoomClose + 0.05f);
  EXPECT_EQ(log.Count("Deactivated"), 1);
  EXPECT_FALSE(Shown("ChestRoom"));
}

TEST_F(ChestRoomTest, AVideoClosedWithoutRewardAndNoOtherLeavesOnlyContinue) {
  Open(true);
  for (int i = 1; i <= 3; ++i) Tap(PickPath(i) + "/Button");
  Tap(kButtons + "Double");
  EXPECT_EQ(State(), "Double");
  // The video closed without paying and none other has loaded: the controller asks again.
  Canvases::CanvasPicks::rewardedVideoAvailable(world) = [] { return false; };
  chestRoom->ShowDouble();
  EXPECT_EQ(State(), "Continue");
  Tap(kButtons + "Continue/Button");
  EXPECT_EQ(log.Count("Continue"), 1);
  EXPECT_EQ(log.Count("MorePicks"), 1);
}

TEST_F(ChestRoomTest, NoThanksClosesTheRoomAndGivePicksZeroShowsTheCount) {
  Open(true);
  // Giving zero picks does not bring up the offer by itself; ShowDouble does that below.
  chestRoom->GivePicks(0);
  EXPECT_EQ(TextOf(kButtons + "PicksLeft/Text"), "0 Picks left");
  EXPECT_EQ(State(), "PicksLeft");
  chestRoom->ShowDouble();
  Tap(kButtons + "NoThanks/Button");
  Seconds(0.5f);
  EXPECT_EQ(log.Count("NoThanks"), 1);
  EXPECT_EQ(log.Count("Deactivated"), 1);
}

TEST_F(ChestRoomTest, WithNoAdServiceThereIsNoVideo) {
  Canvases::CanvasPicks::rewardedVideoAvailable(world) = nullptr;
  std::vector<int> prizes(9, 10);
  chestRoom->Render(prizes, 1, true);
  Tap(PickPath(1) + "/Button");
  EXPECT_EQ(State(), "Continue");
}

TEST_F(ChestRoomTest, AShortPrizeListLeavesTheLastChestsEmpty) {
  std::vector<int> prizes{5, 7};
  chestRoom->Render(prizes, 3, false);
  int empty = 0;
  for (auto* p : chestRoom->GetPicks()) empty += p->GetPrize() == 0;
  // Two of the nine chests get a prize; the other 9 - 2 = 7 hold 0.
  EXPECT_EQ(empty, 7);
}
