#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/AdsManager.h"
#include "ads/FakeAdNetwork.h"
#include "core/MemorySettings.h"
#include "core/Settings.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/services/DebugLog.h"
#include "engine/services/LocalAdNetwork.h"
#include "engine/services/Services.h"
#include "stored/StoredKeys.h"

using namespace Korvanta;
using Engine::AdError;

namespace {
class AdsManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Services::InstallAds(*world, fake);
    world->RegisterScene("S", [](Engine::World& w) {
      auto* ads = w.CreateObject("AdsManager")->AddComponent<AdsManager>();
      ads->andoirdAppKey = "android-key";
      ads->iosAppKey = "ios-key";
      w.CreateObject("Level");
    });
    world->LoadSceneNow("S");
    world->StepFrames(1);
  }
  void TearDown() override { world.reset(); }
  std::shared_ptr<FakeAdNetwork> fake = std::make_shared<FakeAdNetwork>();
  std::unique_ptr<Engine::World> world = std::make_unique<Engine::World>();
  Engine::Debug::Capture log;
};
}  // namespace

TEST_F(AdsManagerTest, StartsTheNetworkOnceAndSurvivesSceneLoads) {
  AdsManager* first = AdsManager::adsManager(*world).get();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(fake->calls, (std::vector<std::string>{"Init:android-key", "ValidateIntegration", "LoadInterstitial"}));
  EXPECT_EQ(fake->ListenerCount(), 19u);

  for (int load = 0; load < 3; ++load) {
    world->LoadScene("S");
    world->StepFrames(2);
  }
  EXPECT_EQ(AdsManager::adsManager(*world).get(), first);
  EXPECT_EQ(world->FindObjectsOfType<AdsManager>().size(), 1u) << "each later copy destroyed itself";
  EXPECT_EQ(fake->calls.size(), 3u) << "only the first instance ever starts the network";
  EXPECT_EQ(fake->ListenerCount(), 19u);

  world->SetPaused(true);
  world->SetPaused(false);
  EXPECT_EQ(fake->calls.back(), "Pause:false");
  EXPECT_EQ(fake->calls[fake->calls.size() - 2], "Pause:true");

  world.reset();
  EXPECT_EQ(fake->ListenerCount(), 0u);
  Engine::World next;
  EXPECT_EQ(AdsManager::adsManager(next).get(), nullptr) << "a new world starts with no instance";
}

TEST_F(AdsManagerTest, OperationsForwardToTheNetwork) {
  auto* ads = AdsManager::adsManager(*world).get();
  fake->calls.clear();
  ads->LoadInterstitial();
  EXPECT_FALSE(ads->IsInterstitialVideoAvailable());
  ads->ShowInterstitialVideo();  // forwarded even with nothing ready: the callers check
  ads->LoadBanner();
  ads->ShowBanner();
  ads->HideBanner();
  ads->ShowRewardedVideo("DefaultRewardedVideo");
  fake->rewardedAvailable = true;
  fake->interstitialReady = true;
  EXPECT_TRUE(ads->IsRewardedVideoAvailable());
  EXPECT_TRUE(ads->IsInterstitialVideoAvailable());
  EXPECT_EQ(fake->calls,
            (std::vector<std::string>{"LoadInterstitial", "ShowInterstitial", "LoadBanner:Smart:Bottom",
                                      "DisplayBanner", "HideBanner", "ShowRewardedVideo:DefaultRewardedVideo"}));
}

TEST_F(AdsManagerTest, SwitchedOffAdsKeepOnlyRewardedVideos) {
  Engine::MemorySettings settings;
  world->UseSettings(&settings);
  auto* ads = AdsManager::adsManager(*world).get();
  fake->calls.clear();
  EXPECT_FALSE(AdsManager::AdsSwitchedOff(*world));
  AdsManager::SwitchAdsOff(*world);
  EXPECT_TRUE(AdsManager::AdsSwitchedOff(*world));
  EXPECT_EQ(settings.GetInt("noAds", 0), 1);
  // A purchase: a settings file read late keeps it.
  EXPECT_EQ(StoredKeys::MergeRuleFor("noAds").kind, Engine::MergeRule::Kind::Larger);
  EXPECT_EQ(fake->calls, (std::vector<std::string>{"HideBanner"})) << "a banner on screen goes at once";
  fake->calls.clear();
  fake->interstitialReady = true;
  ads->ShowInterstitialVideo();
  ads->LoadBanner();
  ads->ShowBanner();
  ads->ShowRewardedVideo("DefaultRewardedVideo");
  EXPECT_EQ(fake->calls, (std::vector<std::string>{"ShowRewardedVideo:DefaultRewardedVideo"}));
  world->UseSettings(nullptr);
}

// Raises each notification in turn and compares the whole log, so a missing, extra or reordered
// line fails. The show failures and the banner's load failure add a second line with the error,
// "boom (code 3)" for this one; the interstitial's load failure writes its name alone.
TEST_F(AdsManagerTest, EveryNotificationWritesItsLines) {
  auto& n = fake->notifications;
  AdError err{3, "boom"};
  struct Case {
    std::function<void()> raise;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {[&] { n.rewardedOpened.Invoke(); }, {"RewardedVideoAdOpenedEvent"}},
      {[&] { n.rewardedClosed.Invoke(); }, {"RewardedVideoAdClosedEvent"}},
      {[&] { n.rewardedAvailabilityChanged.Invoke(true); }, {"RewardedVideoAvailabilityChangedEvent"}},
      {[&] { n.rewardedStarted.Invoke(); }, {"RewardedVideoAdStartedEvent"}},
      {[&] { n.rewardedEnded.Invoke(); }, {"RewardedVideoAdEndedEvent"}},
      {[&] {
         n.rewardedRewarded.Invoke({"DefaultRewardedVideo", "Reward", 1});
       },
       {"RewardedVideoAdRewardedEvent"}},
      {[&] { n.rewardedShowFailed.Invoke(err); }, {"RewardedVideoAdShowFailedEvent", "boom (code 3)"}},
      {[&] { n.interstitialLoadFailed.Invoke(err); }, {"InterstitialAdLoadFailedEvent"}},
      {[&] { n.interstitialShowSucceeded.Invoke(); }, {"InterstitialAdShowSucceededEvent"}},
      {[&] { n.interstitialShowFailed.Invoke(err); }, {"InterstitialAdShowFailedEvent", "boom (code 3)"}},
      {[&] { n.interstitialClicked.Invoke(); }, {"InterstitialAdClickedEvent"}},
      {[&] { n.interstitialOpened.Invoke(); }, {"InterstitialAdOpenedEvent"}},
      {[&] { n.interstitialClosed.Invoke(); }, {"InterstitialAdClosedEvent"}},
      {[&] { n.bannerLoaded.Invoke(); }, {"BannerAdLoadedEvent"}},
      {[&] { n.bannerLoadFailed.Invoke(err); }, {"BannerAdLoadFailedEvent", "boom (code 3)"}},
      {[&] { n.bannerClicked.Invoke(); }, {"BannerAdClickedEvent"}},
      {[&] { n.bannerScreenPresented.Invoke(); }, {"BannerAdScreenPresentedEvent"}},
      {[&] { n.bannerScreenDismissed.Invoke(); }, {"BannerAdScreenDismissedEvent"}},
      {[&] { n.bannerLeftApplication.Invoke(); }, {"BannerAdLeftApplicationEvent"}},
      {[&] { n.interstitialReady.Invoke(); }, {}},  // no handler of the service's own
  };
  for (const auto& c : cases) {
    // Clearing before each case drops the start-up lines and those of the case before.
    log.logs.clear();
    c.raise();
    EXPECT_EQ(log.logs, c.lines);
  }
  // Warnings are not cleared between cases, so this covers the start-up and every case together.
  EXPECT_TRUE(log.warnings.empty());
}

TEST_F(AdsManagerTest, CloseAndFailureEventsAreRaisedBeforeTheirLogLine) {
  auto* ads = AdsManager::adsManager(*world).get();
  size_t linesAtClose = 99, linesAtFailure = 99;
  ads->OnRewardedClosed.AddUnownedListener([&] { linesAtClose = log.logs.size(); });
  ads->OnRewardedFailed.AddUnownedListener([&] { linesAtFailure = log.logs.size(); });
  log.logs.clear();
  fake->notifications.rewardedClosed.Invoke();
  fake->notifications.rewardedShowFailed.Invoke({1, "x"});
  EXPECT_EQ(linesAtClose, 0u);
  EXPECT_EQ(linesAtFailure, 1u);
}

TEST_F(AdsManagerTest, RewardedProtocolSeesOnlyARewardReportedBeforeTheClose) {
  auto* ads = AdsManager::adsManager(*world).get();
  auto& n = fake->notifications;
  std::vector<bool> seen;
  auto offer = [&] {
    ads->OnRewardedClosed.RemoveAllListeners();
    ads->OnRewardedClosed.AddUnownedListener([&] { seen.push_back(ads->WasRewarded()); });
    ads->ShowRewardedVideo(AdsManager::kDefaultRewardedPlacement);
  };
  offer();
  n.rewardedRewarded.Invoke({"DefaultRewardedVideo", "Reward", 1});
  n.rewardedClosed.Invoke();
  offer();  // the previous video was rewarded; this one is closed early
  n.rewardedClosed.Invoke();
  offer();  // the reward arrives after the close
  n.rewardedClosed.Invoke();
  n.rewardedRewarded.Invoke({"DefaultRewardedVideo", "Reward", 1});
  EXPECT_EQ(seen, (std::vector<bool>{true, false, false}));
  EXPECT_TRUE(ads->WasRewarded()) << "outside a close listener it tells the last video's outcome";

  // Only the listener of the offer that showed the video runs.
  int earlier = 0, later = 0;
  ads->OnRewardedClosed.RemoveAllListeners();
  ads->OnRewardedClosed.AddUnownedListener([&] { ++earlier; });
  ads->OnRewardedClosed.RemoveAllListeners();
  ads->OnRewardedClosed.AddUnownedListener([&] { ++later; });
  n.rewardedClosed.Invoke();
  EXPECT_EQ(earlier, 0);
  EXPECT_EQ(later, 1);
}

TEST(AdsManagerWithTestNetwork, AWatchedVideoRewardsAcrossSceneLoads) {
  Engine::LocalAdSettings settings;
  settings.loadSeconds = 0.5f;
  settings.rewardedSeconds = 2;
  auto network = std::make_shared<Engine::LocalAdNetwork>(settings);
  Engine::Debug::Capture log;
  {
    Engine::World world;
    Engine::Services::InstallAds(world, network);
    world.RegisterScene("S", [](Engine::World& w) {
      w.CreateObject("AdsManager")->AddComponent<AdsManager>()->andoirdAppKey = "test-app-key";
    });
    world.LoadSceneNow("S");
    world.StepSeconds(1);
    world.LoadScene("S");
    world.StepSeconds(1);
    auto* ads = AdsManager::adsManager(world).get();
    ASSERT_TRUE(ads->IsRewardedVideoAvailable());
    EXPECT_TRUE(ads->IsInterstitialVideoAvailable()) << "one interstitial is asked for at start-up";
    bool rewarded = false;
    int closes = 0;
    ads->OnRewardedClosed.RemoveAllListeners();
    ads->OnRewardedClosed.AddUnownedListener([&] {
      ++closes;
      rewarded = ads->WasRewarded();
    });
    ads->ShowRewardedVideo(AdsManager::kDefaultRewardedPlacement);
    world.StepSeconds(2.5f);
    network->PressClose();
    world.StepFrames(1);
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(rewarded);
  }
  EXPECT_EQ(log.Count("RewardedVideoAdRewardedEvent"), 1);
  EXPECT_EQ(log.Count("RewardedVideoAdClosedEvent"), 1);
  EXPECT_EQ(log.Count("RewardedVideoAdOpenedEvent"), 1);
}
