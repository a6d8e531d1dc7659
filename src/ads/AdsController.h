#pragma once
// A test panel for the ad service: buttons that load and show an interstitial, load a banner
// and show a rewarded video, with the show buttons pressable only while the network has
// something to show (checked at once and then every 30 seconds). It finds its buttons under its
// child "Canvas".

#include "core/Routine.h"
#include "engine/Component.h"

namespace Korvanta {

class AdsController : public Engine::Component {
 public:
  Engine::GameObject* showRewarded = nullptr;      // "ShowRewarded"
  Engine::GameObject* loadInterstitial = nullptr;  // "LoadInterstitial"
  Engine::GameObject* showInterstitial = nullptr;  // "ShowInterstitial"
  Engine::GameObject* loadBanner = nullptr;        // "LoadBanner"
  Engine::GameObject* showBanner = nullptr;        // "ShowBanner": never pressable

  static constexpr float kAvailabilityInterval = 30;

  void Start() override;
  void OnDestroy() override;

  void OnShowRewardedPressed();
  void OnLoadInterstitialPressed();
  void OnShowInterstitialPressed();
  void OnLoadBannerPressed();
  void OnRewardedClosed();  // the test listener: says whether the video was rewarded
  Routine CheckAvailability();

 private:
  bool listening_ = false;
};

}  // namespace Korvanta
