#include <gtest/gtest.h>

#include <memory>

#include "ads/AdsController.h"
#include "ads/AdsManager.h"
#include "ads/FakeAdNetwork.h"
#include "content/store/AdsScene.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/services/DebugLog.h"
#include "engine/services/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiTree.h"

using namespace Korvanta;

namespace {
class AdsControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Services::InstallAds(world, fake);
    fake->rewardedAvailable = true;
    fake->interstitialReady = true;
    Content::RegisterAdsTestScene(world);
    world.LoadSceneNow(Content::kAdsTestScene);
    world.StepFrames(1);
  }
  Engine::Ui::Button* ButtonAt(const std::string& name) {
    return Engine::Ui::FindByPath(world, "AdsTest/Canvas/" + name)->GetComponent<Engine::Ui::Button>();
  }
  void Press(const std::string& name) {
    ASSERT_TRUE(Engine::Ui::EventSystem::PressCenterOf(Engine::Ui::FindByPath(world, "AdsTest/Canvas/" + name)));
    world.StepFrames(1);
  }
  std::shared_ptr<FakeAdNetwork> fake = std::make_shared<FakeAdNetwork>();
  Engine::World world;
  Engine::Debug::Capture log;
};
}  // namespace

TEST_F(AdsControllerTest, ShowButtonsFollowAvailabilityEveryThirtySeconds) {
  // The first pass runs at start-up.
  EXPECT_TRUE(ButtonAt("ShowRewarded")->interactable);
  EXPECT_TRUE(ButtonAt("ShowInterstitial")->interactable);
  EXPECT_FALSE(ButtonAt("ShowBanner")->interactable);

  fake->calls.clear();
  // The fake still reports both ads as available after these presses, so it is the press itself
  // that turns the buttons off until the next pass.
  Press("ShowRewarded");
  Press("ShowInterstitial");
  EXPECT_EQ(fake->calls, (std::vector<std::string>{"ShowRewardedVideo:DefaultRewardedVideo", "ShowInterstitial"}));
  EXPECT_FALSE(ButtonAt("ShowRewarded")->interactable);
  EXPECT_FALSE(ButtonAt("ShowInterstitial")->interactable);
  // 29 seconds stay short of the thirty-second pass and the further 1.1 carry the clock over it.
  world.StepSeconds(29);
  EXPECT_FALSE(ButtonAt("ShowRewarded")->interactable) << "not before the next pass";
  world.StepSeconds(1.1f);
  EXPECT_TRUE(ButtonAt("ShowRewarded")->interactable);
  EXPECT_TRUE(ButtonAt("ShowInterstitial")->interactable);
  // A change of availability shows only at a pass, so another full period is stepped before
  // looking.
  fake->rewardedAvailable = false;
  world.StepSeconds(30);
  EXPECT_FALSE(ButtonAt("ShowRewarded")->interactable);
  EXPECT_FALSE(ButtonAt("ShowBanner")->interactable);
}

TEST_F(AdsControllerTest, LoadButtonsWorkOnce) {
  fake->calls.clear();
  Press("LoadInterstitial");
  Press("LoadBanner");
  // The second press of each load button must add no call. No bannerLoaded is raised in this test,
  // and the ShowBanner press adds no DisplayBanner either.
  Press("LoadInterstitial");
  Press("LoadBanner");
  Press("ShowBanner");
  EXPECT_EQ(fake->calls, (std::vector<std::string>{"LoadInterstitial", "LoadBanner:Smart:Bottom"}));
  // 31 seconds include a pass, which must not turn the load buttons back on.
  world.StepSeconds(31);
  EXPECT_FALSE(ButtonAt("LoadInterstitial")->interactable);
  EXPECT_FALSE(ButtonAt("LoadBanner")->interactable);
}

TEST_F(AdsControllerTest, TheRewardedLogLineTellsTheRewardReportedBeforeTheClose) {
  auto& n = fake->notifications;
  struct Case {
    bool rewardFirst;
    const char* line;
  };
  for (const Case& c : {Case{true, "Was rewarded"}, Case{false, "Was not rewarded"}}) {
    AdsManager::adsManager(world)->OnRewardedClosed.AddUnownedListener([] {});  // the panel clears every listener first
    AdsController* panel = world.FindObjectOfType<AdsController>();
    panel->OnShowRewardedPressed();
    EXPECT_EQ(AdsManager::adsManager(world)->OnRewardedClosed.ListenerCount(), 1u);
    log.logs.clear();
    if (c.rewardFirst) n.rewardedRewarded.Invoke({"DefaultRewardedVideo", "Reward", 1});
    n.rewardedClosed.Invoke();
    if (!c.rewardFirst) n.rewardedRewarded.Invoke({"DefaultRewardedVideo", "Reward", 1});
    EXPECT_EQ(log.Count(c.line), 1);
  }
  // Leaving the scene takes the panel's listener off the surviving service.
  world.RegisterScene("Empty", [](Engine::World&) {});
  world.LoadScene("Empty");
  world.StepFrames(1);
  EXPECT_EQ(AdsManager::adsManager(world)->OnRewardedClosed.ListenerCount(), 0u);
}
