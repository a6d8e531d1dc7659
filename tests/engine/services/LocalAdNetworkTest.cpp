#include <gtest/gtest.h>

#include <cmath>

#include "engine/World.h"
#include "engine/services/AdRecorder.h"
#include "engine/services/DebugLog.h"
#include "engine/services/LocalAdNetwork.h"
#include "engine/services/ServiceConfig.h"

using namespace Engine;
using Failure = LocalAdSettings::Failure;

namespace {
LocalAdSettings Quick(Failure rewarded = Failure::None, Failure interstitial = Failure::None) {
  LocalAdSettings s;
  s.loadSeconds = 1;
  s.rewardedSeconds = 5;
  s.interstitialSeconds = 3;
  s.retrySeconds = 2;
  s.rewardedFailure = rewarded;
  s.interstitialFailure = interstitial;
  return s;
}

struct Net {
  std::shared_ptr<LocalAdNetwork> net;
  AdRecorder rec;
  explicit Net(LocalAdSettings s, const std::string& key = "test-app-key")
      : net(std::make_shared<LocalAdNetwork>(s)), rec(net->notifications) {
    net->Init(key);
  }
  // Real seconds in steps of a tenth.
  void Run(float seconds) {
    for (long i = 0; i < std::lround(seconds * 10); ++i) net->Update(0.1f);
  }
};
}  // namespace

TEST(LocalAdNetwork, RewardedVideoWatchedToTheEndRewardsThenCloses) {
  Net n(Quick());
  EXPECT_FALSE(n.net->IsRewardedVideoAvailable());
  n.Run(1.0f);
  EXPECT_TRUE(n.net->IsRewardedVideoAvailable());
  EXPECT_EQ(n.rec.Take(), "rAvailable");

  n.net->ShowRewardedVideo("DefaultRewardedVideo");
  EXPECT_EQ(n.rec.Take(), "") << "notifications wait for the main thread's update";
  n.net->Update(0);
  EXPECT_EQ(n.rec.Take(), "rUnavailable rOpened rStarted");
  EXPECT_EQ(n.net->screen(), LocalAdNetwork::Screen::RewardedVideo);
  n.Run(4.9f);
  EXPECT_EQ(n.rec.Take(), "");
  EXPECT_GT(n.net->secondsLeft(), 0.0f);
  n.Run(0.1f);
  EXPECT_EQ(n.rec.Take(), "rEnded rRewarded:DefaultRewardedVideo");
  EXPECT_TRUE(n.net->rewardEarned());
  n.Run(3);  // the video waits for the player to close it
  EXPECT_EQ(n.rec.Take(), "");
  n.net->PressClose();
  n.net->Update(0);
  EXPECT_EQ(n.rec.Take(), "rClosed");
  EXPECT_EQ(n.net->screen(), LocalAdNetwork::Screen::None);
  n.Run(1);  // and the next one loads by itself
  EXPECT_EQ(n.rec.Take(), "rAvailable");
}

TEST(LocalAdNetwork, RewardedVideoClosedEarlyReportsOnlyTheClose) {
  Net n(Quick());
  n.Run(1);
  n.net->ShowRewardedVideo("DefaultRewardedVideo");
  n.Run(2);
  n.rec.Take();
  n.net->PressClose();
  n.Run(6);
  EXPECT_EQ(n.rec.Take(), "rClosed rAvailable");
  EXPECT_EQ(n.net->counters().rewardsGranted, 0);
}

TEST(LocalAdNetwork, FailureInjection) {
  struct Case {
    Failure failure;
    const char* afterShowAndClose;  // what a show, five seconds and a close report
    bool availableAfterLoad;
  };
  const Case cases[] = {
      {Failure::None, "rUnavailable rOpened rStarted rEnded rRewarded:P rClosed", true},
      {Failure::NoFill, "rShowFailed:2", false},
      {Failure::ShowFailed, "rUnavailable rShowFailed:3 rAvailable", true},
      {Failure::NeverCloses, "rUnavailable rOpened rStarted rEnded rRewarded:P", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(LocalAdSettings::FailureName(c.failure));
    Net n(Quick(c.failure));
    n.Run(1);
    EXPECT_EQ(n.net->IsRewardedVideoAvailable(), c.availableAfterLoad);
    n.rec.Take();
    n.net->ShowRewardedVideo("P");
    n.Run(5);
    n.net->PressClose();
    n.net->Update(0);
    EXPECT_EQ(n.rec.Take(), c.afterShowAndClose);
    EXPECT_EQ(n.net->screen(), LocalAdNetwork::Screen::None) << "the test advertisement never stays on screen";
  }
}

TEST(LocalAdNetwork, InterstitialLoadsShowsAndClosesAfterItsCountdown) {
  Net n(Quick());
  n.Run(1);
  n.rec.Take();
  EXPECT_FALSE(n.net->IsInterstitialReady());
  n.net->ShowInterstitial();  // nothing loaded: the request is still answered
  n.net->Update(0);
  EXPECT_EQ(n.rec.Take(), "iShowFailed:2");

  n.net->LoadInterstitial();
  n.net->LoadInterstitial();  // a load in flight is not started twice
  n.Run(1);
  EXPECT_EQ(n.rec.Take(), "iReady");
  EXPECT_TRUE(n.net->IsInterstitialReady());
  n.net->ShowInterstitial();
  EXPECT_FALSE(n.net->IsInterstitialReady());
  n.net->PressAd();
  n.net->PressClose();  // too early: the close button is not there yet
  n.Run(2.9f);
  EXPECT_FALSE(n.net->canClose());
  n.Run(0.1f);
  EXPECT_TRUE(n.net->canClose());
  n.net->PressClose();
  n.net->Update(0);
  EXPECT_EQ(n.rec.Take(), "iOpened iShown iClicked iClosed");
}

TEST(LocalAdNetwork, FillRateAndBadKeys) {
  auto s = Quick();
  s.fillRate = 0;
  Net noFill(s);
  noFill.net->LoadInterstitial();
  noFill.Run(10);
  EXPECT_EQ(noFill.rec.Take(), "iLoadFailed:1");
  EXPECT_FALSE(noFill.net->IsRewardedVideoAvailable());

  s.fillRate = 0.5f;
  Net half(s);
  int ready = 0;
  for (int i = 0; i < 200; ++i) {
    half.net->LoadInterstitial();
    half.Run(1);
    if (half.net->IsInterstitialReady()) {
      ++ready;
      half.net->ShowInterstitial();
      half.Run(3);
      half.net->PressClose();
    }
  }
  EXPECT_GT(ready, 60);
  EXPECT_LT(ready, 140);

  for (const char* key : {"", "no spaces allowed", "x"}) {
    SCOPED_TRACE(key);
    Debug::Capture capture;
    Net bad(Quick(), key);
    bad.net->LoadInterstitial();
    bad.net->LoadBanner(BannerSize::Smart, BannerPosition::Bottom);
    bad.Run(5);
    EXPECT_EQ(bad.rec.Take(), "iLoadFailed:4 bLoadFailed:4");
    EXPECT_FALSE(bad.net->IsRewardedVideoAvailable());
    ASSERT_EQ(capture.warnings.size(), 1u);
    if (*key) {
      EXPECT_EQ(capture.warnings[0].find(key), std::string::npos) << "a key is never printed";
    }
  }
}

TEST(LocalAdNetwork, BannerAndItsPage) {
  Net n(Quick());
  n.Run(1);
  n.rec.Take();
  n.net->LoadBanner(BannerSize::Smart, BannerPosition::Bottom);
  EXPECT_FALSE(n.net->bannerShown());
  n.Run(1);
  EXPECT_TRUE(n.net->bannerShown());
  n.net->HideBanner();
  EXPECT_FALSE(n.net->bannerShown());
  n.net->PressBanner();  // a hidden banner cannot be pressed
  n.net->DisplayBanner();
  n.net->PressBanner();
  EXPECT_EQ(n.net->screen(), LocalAdNetwork::Screen::BannerPage);
  n.net->PressClose();
  n.net->Update(0);
  EXPECT_EQ(n.rec.Take(), "bLoaded bClicked bPresented bDismissed");
}

TEST(LocalAdNetwork, PauseStopsTheClocks) {
  Net n(Quick());
  n.Run(1);
  n.net->ShowRewardedVideo("P");
  n.Run(1);
  n.net->OnApplicationPause(true);
  n.Run(10);
  EXPECT_FALSE(n.net->rewardEarned());
  n.net->OnApplicationPause(false);
  n.Run(4);
  EXPECT_TRUE(n.net->rewardEarned());
}

TEST(LocalAdNetwork, DeliversOnTheWorldsFramesInReportedOrder) {
  World world;
  auto net = std::make_shared<LocalAdNetwork>(Quick());
  net->AttachTo(world);
  net->AttachTo(world);  // twice: still one update per frame
  net->Init("test-app-key");
  std::vector<std::string> order;
  net->notifications.rewardedAvailabilityChanged.AddUnownedListener([&](bool available) {
    order.push_back(available ? "available" : "unavailable");
    // A show asked for inside a handler reports in a later frame, after this batch.
    if (available) net->ShowRewardedVideo("P");
  });
  net->notifications.rewardedOpened.AddUnownedListener([&] { order.push_back("opened"); });
  for (int frame = 0; frame < 200 && order.empty(); ++frame) world.StepFrames(1);
  ASSERT_EQ(order, (std::vector<std::string>{"available"}));
  EXPECT_NEAR(world.time().unscaledTime, 1.0, 0.05);
  world.StepFrames(1);
  EXPECT_EQ(order, (std::vector<std::string>{"available", "unavailable", "opened"}));
}

TEST(LocalAdSettings, ReadFromConfiguration) {
  ServiceConfig c;
  c.Set("ads.loadSeconds", "0.5");
  c.Set("ads.fillRate", "2");
  c.Set("ads.failure", "nofill");
  c.Set("ads.rewarded.failure", "noclose");
  c.Set("ads.banner.failure", "sometimes");
  c.Set("ads.rewardedSeconds", "abc");
  std::vector<std::string> problems;
  auto s = LocalAdSettings::FromConfig(c, &problems);
  EXPECT_FLOAT_EQ(s.loadSeconds, 0.5f);
  EXPECT_FLOAT_EQ(s.fillRate, 1.0f);
  EXPECT_FLOAT_EQ(s.rewardedSeconds, 5.0f);
  EXPECT_EQ(s.interstitialFailure, Failure::NoFill);
  EXPECT_EQ(s.rewardedFailure, Failure::NeverCloses);
  EXPECT_EQ(s.bannerFailure, Failure::NoFill);
  EXPECT_EQ(problems.size(), 3u);  // fill rate, banner failure, video length
}
