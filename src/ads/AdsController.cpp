#include "ads/AdsController.h"

#include "ads/AdsManager.h"
#include "engine/GameObject.h"
#include "engine/services/DebugLog.h"
#include "engine/ui/Button.h"

namespace Korvanta {
namespace {
Engine::Ui::Button* ButtonOf(Engine::GameObject* go) { return go ? go->GetComponent<Engine::Ui::Button>() : nullptr; }
void SetPressable(Engine::GameObject* go, bool pressable) {
  if (auto* b = ButtonOf(go)) b->interactable = pressable;
}
template <class F>
void OnPress(Engine::GameObject* go, AdsController* owner, F method) {
  if (auto* b = ButtonOf(go)) b->onClick.AddListener(owner, method);
}
}  // namespace

void AdsController::Start() {
  Engine::GameObject* canvas = gameObject()->Find("Canvas");
  if (canvas) {
    showRewarded = canvas->Find("ShowRewarded");
    loadInterstitial = canvas->Find("LoadInterstitial");
    showInterstitial = canvas->Find("ShowInterstitial");
    loadBanner = canvas->Find("LoadBanner");
    showBanner = canvas->Find("ShowBanner");
  }
  SetPressable(showRewarded, false);
  SetPressable(showInterstitial, false);
  SetPressable(showBanner, false);
  OnPress(loadInterstitial, this, &AdsController::OnLoadInterstitialPressed);
  OnPress(loadBanner, this, &AdsController::OnLoadBannerPressed);
  OnPress(showRewarded, this, &AdsController::OnShowRewardedPressed);
  OnPress(showInterstitial, this, &AdsController::OnShowInterstitialPressed);
  StartRoutine(CheckAvailability());
}

void AdsController::OnDestroy() {
  // The ad service outlives this panel's scene.
  if (auto* ads = AdsManager::adsManager(world()).get(); ads && listening_)
    ads->OnRewardedClosed.RemoveListener(this, &AdsController::OnRewardedClosed);
}

void AdsController::OnLoadInterstitialPressed() {
  SetPressable(loadInterstitial, false);
  if (auto* ads = AdsManager::adsManager(world()).get()) ads->LoadInterstitial();
}

void AdsController::OnLoadBannerPressed() {
  SetPressable(loadBanner, false);
  if (auto* ads = AdsManager::adsManager(world()).get()) ads->LoadBanner();
}

void AdsController::OnShowRewardedPressed() {
  auto* ads = AdsManager::adsManager(world()).get();
  if (!ads) return;
  ads->OnRewardedClosed.RemoveAllListeners();
  SetPressable(showRewarded, false);
  ads->ShowRewardedVideo(AdsManager::kDefaultRewardedPlacement);
  ads->OnRewardedClosed.AddListener(this, &AdsController::OnRewardedClosed);
  listening_ = true;
}

void AdsController::OnRewardedClosed() {
  auto* ads = AdsManager::adsManager(world()).get();
  Engine::Debug::Log(ads && ads->wasRewarded ? "Was rewarded" : "Was not rewarded");
}

void AdsController::OnShowInterstitialPressed() {
  if (auto* ads = AdsManager::adsManager(world()).get()) ads->ShowInterstitialVideo();
  SetPressable(showInterstitial, false);
}

Routine AdsController::CheckAvailability() {
  for (;;) {
    if (auto* ads = AdsManager::adsManager(world()).get()) {
      SetPressable(showRewarded, ads->IsRewardedVideoAvailable());
      SetPressable(showInterstitial, ads->IsInterstitialVideoAvailable());
    }
    co_await Engine::WaitForSeconds{kAvailabilityInterval};
  }
}

}  // namespace Korvanta
