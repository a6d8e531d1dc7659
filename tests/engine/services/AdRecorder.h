#pragma once
// Writes every notification of an ad network as a word, in the order they are raised.

#include <string>
#include <vector>

#include "engine/services/AdNetwork.h"

struct AdRecorder {
  std::vector<std::string> seen;
  explicit AdRecorder(Engine::AdNotifications& n) {
    auto on = [this](Engine::Event& e, const char* name) {
      e.AddUnownedListener([this, name] { seen.push_back(name); });
    };
    auto onError = [this](Engine::EventOf<const Engine::AdError&>& e, const char* name) {
      e.AddUnownedListener([this, name](const Engine::AdError& err) {
        seen.push_back(std::string(name) + ":" + std::to_string(err.code));
      });
    };
    on(n.rewardedOpened, "rOpened");
    on(n.rewardedClosed, "rClosed");
    n.rewardedAvailabilityChanged.AddUnownedListener(
        [this](bool a) { seen.push_back(a ? "rAvailable" : "rUnavailable"); });
    on(n.rewardedStarted, "rStarted");
    on(n.rewardedEnded, "rEnded");
    n.rewardedRewarded.AddUnownedListener(
        [this](const Engine::AdPlacement& p) { seen.push_back("rRewarded:" + p.name); });
    onError(n.rewardedShowFailed, "rShowFailed");
    on(n.interstitialReady, "iReady");
    onError(n.interstitialLoadFailed, "iLoadFailed");
    on(n.interstitialShowSucceeded, "iShown");
    onError(n.interstitialShowFailed, "iShowFailed");
    on(n.interstitialClicked, "iClicked");
    on(n.interstitialOpened, "iOpened");
    on(n.interstitialClosed, "iClosed");
    on(n.bannerLoaded, "bLoaded");
    onError(n.bannerLoadFailed, "bLoadFailed");
    on(n.bannerClicked, "bClicked");
    on(n.bannerScreenPresented, "bPresented");
    on(n.bannerScreenDismissed, "bDismissed");
    on(n.bannerLeftApplication, "bLeft");
  }
  std::string Take() {
    std::string out;
    for (auto& s : seen) out += (out.empty() ? "" : " ") + s;
    seen.clear();
    return out;
  }
};
