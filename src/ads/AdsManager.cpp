#include "ads/AdsManager.h"

#include "core/Settings.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/services/DebugLog.h"
#include "engine/services/Services.h"
#include "stored/StoredKeys.h"

namespace Korvanta {

Engine::PerWorld<Engine::Weak<AdsManager>> AdsManager::adsManager;

std::string AdErrorText(const Engine::AdError& error) {
  return error.description + " (code " + std::to_string(error.code) + ")";
}

void AdsManager::Awake() {
  network_ = Engine::Services::AdsPtr(world());
  // Decided at each load, before its first frame: switching ads off keeps the band until the
  // next load, so the menu does not move under the finger that switched them off.
  if (network_) network_->reserveBannerBand = !AdsSwitchedOff(world());
  if (auto& instance = adsManager(world()); !instance) {
    instance = this;
    world().DontDestroyOnLoad(gameObject());
  } else {
    // The scene was loaded again and brought a second copy: the first keeps serving.
    world().Destroy(gameObject());
  }
}

void AdsManager::Start() {
  // The copy being destroyed still gets its Start in this frame; only the instance starts the network.
  if (!IsTheInstance() || !network_) return;
  network_->AttachTo(world());
  network_->Init(andoirdAppKey);
  network_->ValidateIntegration();
  Subscribe(true);
  network_->LoadInterstitial();
}

void AdsManager::OnApplicationPause(bool paused) {
  if (IsTheInstance() && network_) network_->OnApplicationPause(paused);
}

void AdsManager::OnDestroy() {
  if (subscribed_) Subscribe(false);
}

void AdsManager::Subscribe(bool add) {
  subscribed_ = add;
  auto& n = network_->notifications;
  auto bind = [this, add](auto& event, auto method) {
    if (add)
      event.AddListener(this, method);
    else
      event.RemoveListener(this, method);
  };
  bind(n.rewardedOpened, &AdsManager::RewardedVideoAdOpenedEvent);
  bind(n.rewardedClosed, &AdsManager::RewardedVideoAdClosedEvent);
  bind(n.rewardedAvailabilityChanged, &AdsManager::RewardedVideoAvailabilityChangedEvent);
  bind(n.rewardedStarted, &AdsManager::RewardedVideoAdStartedEvent);
  bind(n.rewardedEnded, &AdsManager::RewardedVideoAdEndedEvent);
  bind(n.rewardedRewarded, &AdsManager::RewardedVideoAdRewardedEvent);
  bind(n.rewardedShowFailed, &AdsManager::RewardedVideoAdShowFailedEvent);
  bind(n.interstitialLoadFailed, &AdsManager::InterstitialAdLoadFailedEvent);
  bind(n.interstitialShowSucceeded, &AdsManager::InterstitialAdShowSucceededEvent);
  bind(n.interstitialShowFailed, &AdsManager::InterstitialAdShowFailedEvent);
  bind(n.interstitialClicked, &AdsManager::InterstitialAdClickedEvent);
  bind(n.interstitialOpened, &AdsManager::InterstitialAdOpenedEvent);
  bind(n.interstitialClosed, &AdsManager::InterstitialAdClosedEvent);
  bind(n.bannerLoaded, &AdsManager::BannerAdLoadedEvent);
  bind(n.bannerLoadFailed, &AdsManager::BannerAdLoadFailedEvent);
  bind(n.bannerClicked, &AdsManager::BannerAdClickedEvent);
  bind(n.bannerScreenPresented, &AdsManager::BannerAdScreenPresentedEvent);
  bind(n.bannerScreenDismissed, &AdsManager::BannerAdScreenDismissedEvent);
  bind(n.bannerLeftApplication, &AdsManager::BannerAdLeftApplicationEvent);
}

// ---- Operations.

void AdsManager::SwitchAdsOff(Engine::World& world) {
  world.settings().SetInt(StoredKeys::kNoAds.name, 1);
  if (AdsManager* instance = adsManager(world).get()) instance->HideBanner();
}

bool AdsManager::AdsSwitchedOff(Engine::World& world) { return StoredKeys::IsOn(world.settings(), StoredKeys::kNoAds); }

void AdsManager::LoadInterstitial() {
  if (network_) network_->LoadInterstitial();
}
bool AdsManager::IsInterstitialVideoAvailable() { return network_ && network_->IsInterstitialReady(); }
void AdsManager::ShowInterstitialVideo() {
  if (network_ && !AdsSwitchedOff(world())) network_->ShowInterstitial();
}
void AdsManager::LoadBanner() {
  if (network_ && !AdsSwitchedOff(world()))
    network_->LoadBanner(Engine::BannerSize::Smart, Engine::BannerPosition::Bottom);
}
void AdsManager::ShowBanner() {
  if (network_ && !AdsSwitchedOff(world())) network_->DisplayBanner();
}
void AdsManager::HideBanner() {
  if (network_) network_->HideBanner();
}
void AdsManager::ShowRewardedVideo(const std::string& placementName) {
  wasRewarded = false;
  if (network_) network_->ShowRewardedVideo(placementName);
}
bool AdsManager::IsRewardedVideoAvailable() { return network_ && network_->IsRewardedVideoAvailable(); }

// ---- Notification handlers.

void AdsManager::RewardedVideoAdOpenedEvent() { Engine::Debug::Log("RewardedVideoAdOpenedEvent"); }

void AdsManager::RewardedVideoAdClosedEvent() {
  OnRewardedClosed.Invoke();
  Engine::Debug::Log("RewardedVideoAdClosedEvent");
}

void AdsManager::RewardedVideoAvailabilityChangedEvent(bool) {
  Engine::Debug::Log("RewardedVideoAvailabilityChangedEvent");
}
void AdsManager::RewardedVideoAdStartedEvent() { Engine::Debug::Log("RewardedVideoAdStartedEvent"); }
void AdsManager::RewardedVideoAdEndedEvent() { Engine::Debug::Log("RewardedVideoAdEndedEvent"); }

void AdsManager::RewardedVideoAdRewardedEvent(const Engine::AdPlacement&) {
  Engine::Debug::Log("RewardedVideoAdRewardedEvent");
  wasRewarded = true;
}

void AdsManager::RewardedVideoAdShowFailedEvent(const Engine::AdError& error) {
  OnRewardedFailed.Invoke();
  Engine::Debug::Log("RewardedVideoAdShowFailedEvent");
  Engine::Debug::Log(AdErrorText(error));
}

void AdsManager::InterstitialAdLoadFailedEvent(const Engine::AdError&) {
  Engine::Debug::Log("InterstitialAdLoadFailedEvent");
}
void AdsManager::InterstitialAdShowSucceededEvent() { Engine::Debug::Log("InterstitialAdShowSucceededEvent"); }

void AdsManager::InterstitialAdShowFailedEvent(const Engine::AdError& error) {
  Engine::Debug::Log("InterstitialAdShowFailedEvent");
  Engine::Debug::Log(AdErrorText(error));
}

void AdsManager::InterstitialAdClickedEvent() { Engine::Debug::Log("InterstitialAdClickedEvent"); }
void AdsManager::InterstitialAdOpenedEvent() { Engine::Debug::Log("InterstitialAdOpenedEvent"); }
void AdsManager::InterstitialAdClosedEvent() { Engine::Debug::Log("InterstitialAdClosedEvent"); }
void AdsManager::BannerAdLoadedEvent() { Engine::Debug::Log("BannerAdLoadedEvent"); }

void AdsManager::BannerAdLoadFailedEvent(const Engine::AdError& error) {
  Engine::Debug::Log("BannerAdLoadFailedEvent");
  Engine::Debug::Log(AdErrorText(error));
}

void AdsManager::BannerAdClickedEvent() { Engine::Debug::Log("BannerAdClickedEvent"); }
void AdsManager::BannerAdScreenPresentedEvent() { Engine::Debug::Log("BannerAdScreenPresentedEvent"); }
void AdsManager::BannerAdScreenDismissedEvent() { Engine::Debug::Log("BannerAdScreenDismissedEvent"); }
void AdsManager::BannerAdLeftApplicationEvent() { Engine::Debug::Log("BannerAdLeftApplicationEvent"); }

}  // namespace Korvanta
