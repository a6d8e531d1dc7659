#include "content/ui/DemoSamples.h"
#include "screens/GameManager.h"
#include "screens/ScreensFixture.h"

using namespace ScreensTest;

// The demo scene as loaded by `korvanta --scene Demo`.
class DemoTest : public ::testing::Test {
 protected:
  Engine::World world{3};
  Canvases::GameManager* driver = nullptr;
  void SetUp() override {
    Korvanta::Content::RegisterUiScenes(world);
    ASSERT_TRUE(world.LoadSceneNow(Korvanta::Content::DemoScene));
    world.StepFrames(2, kFrame);
    driver = world.FindObjectOfType<Canvases::GameManager>();
    ASSERT_NE(driver, nullptr);
  }
  Engine::GameObject* At(const std::string& p) const { return Engine::Ui::FindByPath(world, p); }
  bool Shown(const std::string& p) const { return Engine::Ui::IsShownElement(At(p)); }
  std::string TextOf(const std::string& p) const {
    auto* go = At(p);
    auto* t = go ? go->GetComponent<Engine::Ui::Text>() : nullptr;
    return t ? t->text : "<none>";
  }
  void Tap(const std::string& p) {
    ASSERT_TRUE(Engine::Ui::EventSystem::PressCenterOf(At(p))) << p;
    world.StepFrames(2, kFrame);
  }
};

TEST_F(DemoTest, StartsOnTheMainMenuWithTheSampleValues) {
  EXPECT_TRUE(Shown("Canvas/MainMenu"));
  EXPECT_EQ(TextOf("Canvas/MainMenu/Level"), DemoSamples::kMenuLevel);
  EXPECT_TRUE(Shown("Canvas/MainMenu/Store/LockIcon"));
  EXPECT_EQ(TextOf("Canvas/TopPanel/Gems/Text"), DemoSamples::kGems);
  EXPECT_EQ(TextOf("Canvas/TopPanel/Highscore/Text"), DemoSamples::kHighScore);
  for (const char* hidden : {"Store", "ChestRoom", "Canvas/Game", "Canvas/GameOver", "Canvas/LevelComplete"})
    EXPECT_FALSE(Shown(hidden)) << hidden;
}

// All taps run in one world, so each screen is reached from the one before it and not from a fresh
// menu.
TEST_F(DemoTest, EachButtonShowsItsScreenWithTheSampleContent) {
  Tap("DemoButtons/StartGame");
  EXPECT_EQ(TextOf("Canvas/Game/Score/Text"), DemoSamples::kRunScore);
  EXPECT_TRUE(Shown("Canvas/Game/ProgressBar"));
  EXPECT_EQ(TextOf("Canvas/Game/ProgressBar/BarBg/lvlCurrent"), DemoSamples::kLevelCurrent);
  EXPECT_EQ(TextOf("Canvas/Game/ProgressBar/BarBg/lvlNext"), DemoSamples::kLevelNext);

  Tap("DemoButtons/GameOver");  // the revive offer alone
  EXPECT_TRUE(Shown("Canvas/GameOver/Revive"));
  EXPECT_TRUE(Shown("Canvas/GameOver/NoThanks"));
  for (const char* hidden : {"Title", "FinalScores/Score", "FinalScores/Gems", "ProgressBar", "CtaButton", "Continue"})
    EXPECT_FALSE(Shown(std::string("Canvas/GameOver/") + hidden)) << hidden;
  // The countdown's length is read from the component, since the table holds it as a number and
  // not as a printed text.
  EXPECT_EQ(driver->canvas->gameOver->reviveButtonTime, DemoSamples::kReviveSeconds);

  Tap("DemoButtons/LevelComplete");
  auto* lc = driver->canvas->levelComplete;
  EXPECT_TRUE(Shown("Canvas/LevelComplete/NoThanks"));
  EXPECT_FALSE(Shown("Canvas/LevelComplete/Continue"));
  EXPECT_EQ(lc->ctaButtonTime, DemoSamples::kCtaSeconds);
  EXPECT_FLOAT_EQ(lc->progressStart, DemoSamples::kProgressStart);
  EXPECT_FLOAT_EQ(lc->progressEnd, DemoSamples::kProgressEnd);
  EXPECT_EQ(TextOf("Canvas/LevelComplete/FinalScores/Score"), DemoSamples::kFinalScore);
  EXPECT_EQ(TextOf("Canvas/LevelComplete/FinalScores/Gems/Text"), DemoSamples::kFinalGems);
  EXPECT_EQ(TextOf("Canvas/LevelComplete/ProgressBar/BarBg/lvlCurrent"), DemoSamples::kLevelCurrent);
  // Half a second in, the bar must be between 0.5 and 0.75, which shows that it moves; a bar set
  // straight to its end would fail here.
  world.StepSeconds(0.5f, kFrame);
  float fill = lc->progressFill->fillAmount();
  EXPECT_GT(fill, DemoSamples::kProgressStart);
  EXPECT_LT(fill, DemoSamples::kProgressEnd);
  // About two seconds after the tap the fill must rest exactly on its end value and not run past
  // it.
  world.StepSeconds(1.5f, kFrame);
  EXPECT_FLOAT_EQ(lc->progressFill->fillAmount(), DemoSamples::kProgressEnd);

  Tap("DemoButtons/ChestRoom");
  EXPECT_TRUE(Shown("ChestRoom"));
  EXPECT_EQ(TextOf("ChestRoom/Panel/BestPrize"), DemoSamples::kBestPrize);
  EXPECT_EQ(TextOf("ChestRoom/Panel/Buttons/PicksLeft/Text"), DemoSamples::kPicksLeft);

  Tap("DemoButtons/Store");
  EXPECT_TRUE(Shown("Store"));
  EXPECT_FALSE(Shown("Canvas/MainMenu"));
  // The list counts from 0 and the element names from 1, so entry 0 is Item1.
  EXPECT_TRUE(driver->store->GetItems()[0]->isSelected);
  EXPECT_TRUE(Shown("Store/Items/Item8/LockIcon"));
  EXPECT_TRUE(Shown("Store/Items/Item5/ImageUnavailable"));

  Tap("DemoButtons/MainMenu");
  EXPECT_TRUE(Shown("Canvas/MainMenu"));
}

TEST_F(DemoTest, ABuyRequestMarksTheCardBoughtWhateverTheGems) {
  Tap("DemoButtons/Store");
  // Entry 4 is the card named Item5, the one tapped below.
  auto* card = driver->store->GetItems()[4];
  ASSERT_FALSE(card->isBought);
  Tap("Store/Items/Item5/Button");
  ASSERT_TRUE(Shown("Store/Buttons/BuyButton"));
  // The listeners are called directly, without a press at the button's position, so this checks
  // the purchase handling and not whether a finger can reach the button.
  At("Store/Buttons/BuyButton")->GetComponent<Engine::Ui::Button>()->onClick.Invoke();
  EXPECT_TRUE(card->isBought);
  EXPECT_TRUE(card->isSelected);
  // Entry 0 is selected when the store opens; buying must move the selection and not add a second
  // one.
  EXPECT_FALSE(driver->store->GetItems()[0]->isSelected);
}

TEST_F(DemoTest, MorePicksAreGivenWithoutAnAdvertisement) {
  Canvases::CanvasPicks::rewardedVideoAvailable(world) = [] { return true; };
  Tap("DemoButtons/ChestRoom");
  for (int i = 1; i <= 3; ++i) Tap("ChestRoom/Panel/Picks/Pick" + std::to_string(i) + "/Button");
  ASSERT_TRUE(Shown("ChestRoom/Panel/Buttons/Double"));
  Tap("ChestRoom/Panel/Buttons/Double");
  EXPECT_EQ(TextOf("ChestRoom/Panel/Buttons/PicksLeft/Text"), DemoSamples::kPicksLeft);
  EXPECT_FALSE(Shown("ChestRoom/Panel/Buttons/Double"));
}
