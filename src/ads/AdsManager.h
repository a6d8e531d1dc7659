#pragma once
// The game's only gateway to the ad network: it starts the network once, passes the app's
// pause and resume on, loads and shows interstitials, the banner and rewarded videos, keeps
// whether the last rewarded video earned its reward, and turns the network's close and
// show-failure notifications of rewarded videos into two events of its own.
//
// The player can switch interstitials and the banner off for good (the stored "noAds" = 1);
// rewarded videos stay, since the player asks for each of them.
//
// It lives on an object that survives scene loads; a copy brought by a later load of the scene
// destroys itself. Every notification handler writes its own name to the debug log.

#include <memory>
#include <string>

#include "core/Event.h"
#include "engine/Component.h"
#include "engine/PerWorld.h"
#include "engine/services/AdNetwork.h"

namespace Korvanta {

class AdsManager : public Engine::Component {
 public:
  // Deployment values: the scene reads them from the configuration, never from code.
  std::string iosAppKey;
  std::string andoirdAppKey;
  bool wasRewarded = false;

  // The one live instance of a world: adsManager(world). Reads null once it is destroyed.
  static Engine::PerWorld<Engine::Weak<AdsManager>> adsManager;

  Event OnRewardedClosed;
  Event OnRewardedFailed;

  static constexpr const char* kDefaultRewardedPlacement = "DefaultRewardedVideo";

  // Stores the choice and hides a banner already shown; nothing turns the ads back on.
  static void SwitchAdsOff(Engine::World& world);
  [[nodiscard]] static bool AdsSwitchedOff(Engine::World& world);

  void Awake() override;
  void Start() override;
  void OnApplicationPause(bool paused) override;
  void OnDestroy() override;

  void LoadInterstitial();
  [[nodiscard]] bool IsInterstitialVideoAvailable();
  void ShowInterstitialVideo();
  void LoadBanner();
  void ShowBanner();
  void HideBanner();
  void ShowRewardedVideo(const std::string& placementName);
  [[nodiscard]] bool IsRewardedVideoAvailable();
  [[nodiscard]] bool WasRewarded() const { return wasRewarded; }

  // Notification handlers, in the order they are registered.
  void RewardedVideoAdOpenedEvent();
  void RewardedVideoAdClosedEvent();
  void RewardedVideoAvailabilityChangedEvent(bool available);
  void RewardedVideoAdStartedEvent();
  void RewardedVideoAdEndedEvent();
  void RewardedVideoAdRewardedEvent(const Engine::AdPlacement& placement);
  void RewardedVideoAdShowFailedEvent(const Engine::AdError& error);
  void InterstitialAdLoadFailedEvent(const Engine::AdError& error);
  void InterstitialAdShowSucceededEvent();
  void InterstitialAdShowFailedEvent(const Engine::AdError& error);
  void InterstitialAdClickedEvent();
  void InterstitialAdOpenedEvent();
  void InterstitialAdClosedEvent();
  void BannerAdLoadedEvent();
  void BannerAdLoadFailedEvent(const Engine::AdError& error);
  void BannerAdClickedEvent();
  void BannerAdScreenPresentedEvent();
  void BannerAdScreenDismissedEvent();
  void BannerAdLeftApplicationEvent();

  // The network this instance talks to (the installed one at creation).
  [[nodiscard]] Engine::AdNetwork* network() const { return network_.get(); }

 private:
  void Subscribe(bool add);
  [[nodiscard]] bool IsTheInstance() const { return adsManager(world()).get() == this; }
  std::shared_ptr<Engine::AdNetwork> network_;
  bool subscribed_ = false;
};

// The error's text as the second log line of a failure handler.
std::string AdErrorText(const Engine::AdError& error);

}  // namespace Korvanta
