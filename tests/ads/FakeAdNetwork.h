#pragma once
// An ad network that only records the calls it gets; tests raise its notifications directly.

#include <string>
#include <vector>

#include "engine/services/AdNetwork.h"

struct FakeAdNetwork : Engine::AdNetwork {
  // Start-up calls are in here too, so a test that looks only at its own clears the list first.
  std::vector<std::string> calls;
  // Tests set these two flags to choose the answers below. Asking is not recorded, so code that
  // polls for availability does not disturb the list.
  bool interstitialReady = false;
  bool rewardedAvailable = false;

  void Init(const std::string& appKey) override { calls.push_back("Init:" + appKey); }
  void ValidateIntegration() override { calls.push_back("ValidateIntegration"); }
  void OnApplicationPause(bool paused) override { calls.push_back(paused ? "Pause:true" : "Pause:false"); }
  void LoadInterstitial() override { calls.push_back("LoadInterstitial"); }
  bool IsInterstitialReady() override { return interstitialReady; }
  void ShowInterstitial() override { calls.push_back("ShowInterstitial"); }
  void LoadBanner(Engine::BannerSize size, Engine::BannerPosition position) override {
    // A smart banner at the bottom reads "LoadBanner:Smart:Bottom"; any other size reads "other"
    // and any other position "Top".
    calls.push_back(std::string("LoadBanner:") + (size == Engine::BannerSize::Smart ? "Smart" : "other") +
                    (position == Engine::BannerPosition::Bottom ? ":Bottom" : ":Top"));
  }
  void DisplayBanner() override { calls.push_back("DisplayBanner"); }
  void HideBanner() override { calls.push_back("HideBanner"); }
  bool IsRewardedVideoAvailable() override { return rewardedAvailable; }
  void ShowRewardedVideo(const std::string& placement) override { calls.push_back("ShowRewardedVideo:" + placement); }

  // Adds up the listeners of twenty notifications, so that tests can see handlers added twice or
  // left behind. A new notification has to be added to the sum by hand to be counted.
  [[nodiscard]] size_t ListenerCount() const {
    auto& n = notifications;
    return n.rewardedOpened.ListenerCount() + n.rewardedClosed.ListenerCount() +
           n.rewardedAvailabilityChanged.ListenerCount() + n.rewardedStarted.ListenerCount() +
           n.rewardedEnded.ListenerCount() + n.rewardedRewarded.ListenerCount() + n.rewardedShowFailed.ListenerCount() +
           n.interstitialReady.ListenerCount() + n.interstitialLoadFailed.ListenerCount() +
           n.interstitialShowSucceeded.ListenerCount() + n.interstitialShowFailed.ListenerCount() +
           n.interstitialClicked.ListenerCount() + n.interstitialOpened.ListenerCount() +
           n.interstitialClosed.ListenerCount() + n.bannerLoaded.ListenerCount() + n.bannerLoadFailed.ListenerCount() +
           n.bannerClicked.ListenerCount() + n.bannerScreenPresented.ListenerCount() +
           n.bannerScreenDismissed.ListenerCount() + n.bannerLeftApplication.ListenerCount();
  }
};
