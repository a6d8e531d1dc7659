#include "engine/services/LocalAdNetwork.h"

#include <algorithm>

#include "engine/World.h"
#include "engine/services/DebugLog.h"
#include "engine/services/ServiceConfig.h"

namespace Engine {
namespace {
// Clocks advance in frame-sized float steps; a countdown that is this close to its end is over.
constexpr float kSlack = 1e-4f;
}  // namespace

// ---- Settings.

bool LocalAdSettings::ParseFailure(std::string_view text, Failure* out) {
  if (text == "none")
    *out = Failure::None;
  else if (text == "nofill")
    *out = Failure::NoFill;
  else if (text == "showfail")
    *out = Failure::ShowFailed;
  else if (text == "noclose")
    *out = Failure::NeverCloses;
  else
    return false;
  return true;
}

const char* LocalAdSettings::FailureName(Failure f) {
  switch (f) {
    case Failure::NoFill:
      return "nofill";
    case Failure::ShowFailed:
      return "showfail";
    case Failure::NeverCloses:
      return "noclose";
    default:
      return "none";
  }
}

LocalAdSettings LocalAdSettings::FromConfig(const ServiceConfig& config, std::vector<std::string>* problems) {
  LocalAdSettings s;
  auto seconds = [&](const char* key, float fallback) {
    float v = config.GetFloat(key, fallback, problems);
    if (v < 0 || v > 3600) {
      if (problems) problems->push_back(std::string(key) + " must be between 0 and 3600 seconds; using the default");
      return fallback;
    }
    return v;
  };
  s.loadSeconds = seconds("ads.loadSeconds", s.loadSeconds);
  s.retrySeconds = seconds("ads.retrySeconds", s.retrySeconds);
  s.rewardedSeconds = seconds("ads.rewardedSeconds", s.rewardedSeconds);
  s.interstitialSeconds = seconds("ads.interstitialSeconds", s.interstitialSeconds);
  float fill = config.GetFloat("ads.fillRate", s.fillRate, problems);
  if (fill < 0 || fill > 1) {
    if (problems) problems->push_back("ads.fillRate must be between 0 and 1; using the default");
  } else {
    s.fillRate = fill;
  }
  auto failure = [&](const char* key, Failure fallback) {
    auto text = config.Find(key);
    if (!text) return fallback;
    Failure f;
    if (ParseFailure(*text, &f)) return f;
    if (problems)
      problems->push_back(std::string(key) + " is not none, nofill, showfail or noclose; using the default");
    return fallback;
  };
  Failure all = failure("ads.failure", Failure::None);
  s.rewardedFailure = failure("ads.rewarded.failure", all);
  s.interstitialFailure = failure("ads.interstitial.failure", all);
  s.bannerFailure = failure("ads.banner.failure", all);
  return s;
}

// ---- The network.

LocalAdNetwork::LocalAdNetwork(LocalAdSettings s, uint64_t seed) : settings(s), random_(seed) {}

void LocalAdNetwork::Init(const std::string& appKey) {
  if (initialized_) return;
  initialized_ = true;
  keyValid_ = IsAppKey(appKey);
  if (!keyValid_) {
    Debug::Warning(appKey.empty()
                       ? "ads: no app key is configured (ads.androidAppKey); no advertisements will be served"
                       : "ads: the app key (fingerprint " + Fingerprint(appKey) +
                             ") is malformed; no advertisements will be served");
    return;
  }
  StartLoad(rewarded_, settings.rewardedFailure);
}

void LocalAdNetwork::ValidateIntegration() {
  // The key was checked by Init; the formats need no further set-up in this network.
  if (!initialized_) Debug::Warning("ads: the integration check ran before Init");
}

void LocalAdNetwork::OnApplicationPause(bool paused) { paused_ = paused; }

void LocalAdNetwork::StartLoad(Slot& slot, LocalAdSettings::Failure failure) {
  slot.state = LoadState::Loading;
  slot.remaining = settings.loadSeconds;
  if (failure == LocalAdSettings::Failure::NoFill || settings.fillRate <= 0)
    slot.willFill = false;
  else if (settings.fillRate >= 1)
    slot.willFill = true;
  else
    slot.willFill = random_.Value() < settings.fillRate;
}

void LocalAdNetwork::SetRewardedAvailable(bool available) {
  if (available == rewardedAvailable_) return;
  rewardedAvailable_ = available;
  Report([this, available] { notifications.rewardedAvailabilityChanged.Invoke(available); });
}

void LocalAdNetwork::LoadInterstitial() {
  if (!keyUsable()) {
    AdError e = initialized_ ? AdError{AdErrorCode::InvalidAppKey, "the app key is not valid"}
                             : AdError{AdErrorCode::NotInitialised, "the network is not initialised"};
    ++counters_.loadFailures;
    Report([this, e] { notifications.interstitialLoadFailed.Invoke(e); });
    return;
  }
  if (interstitial_.state == LoadState::Loading || interstitial_.state == LoadState::Ready) return;
  ++counters_.interstitialLoads;
  StartLoad(interstitial_, settings.interstitialFailure);
}

bool LocalAdNetwork::IsInterstitialReady() { return interstitial_.state == LoadState::Ready; }

void LocalAdNetwork::ShowInterstitial() {
  auto fail = [this](const AdError& e) {
    ++counters_.showFailures;
    Report([this, e] { notifications.interstitialShowFailed.Invoke(e); });
  };
  if (screen_ != Screen::None) return fail({AdErrorCode::AlreadyShowing, "an advertisement is already showing"});
  if (interstitial_.state != LoadState::Ready) return fail({AdErrorCode::NothingLoaded, "no interstitial is loaded"});
  interstitial_.state = LoadState::Empty;
  if (settings.interstitialFailure == LocalAdSettings::Failure::ShowFailed)
    return fail({AdErrorCode::ShowFailed, "the interstitial failed to show (test failure)"});
  ++counters_.interstitialsShown;
  ShowScreen(Screen::Interstitial);
  screenLength_ = settings.interstitialSeconds;
  screenElapsed_ = 0;
  neverCloses_ = settings.interstitialFailure == LocalAdSettings::Failure::NeverCloses;
  Report([this] { notifications.interstitialOpened.Invoke(); });
  Report([this] { notifications.interstitialShowSucceeded.Invoke(); });
}

void LocalAdNetwork::LoadBanner(BannerSize size, BannerPosition) {
  // Only the bottom of the screen is drawn; a top banner would cover the top panel.
  if (!keyUsable()) {
    AdError e = initialized_ ? AdError{AdErrorCode::InvalidAppKey, "the app key is not valid"}
                             : AdError{AdErrorCode::NotInitialised, "the network is not initialised"};
    ++counters_.loadFailures;
    Report([this, e] { notifications.bannerLoadFailed.Invoke(e); });
    return;
  }
  bannerSize_ = size;
  if (banner_.state == LoadState::Loading) return;
  ++counters_.bannerLoads;
  StartLoad(banner_, settings.bannerFailure == LocalAdSettings::Failure::NoFill ? LocalAdSettings::Failure::NoFill
                                                                                : LocalAdSettings::Failure::None);
}

void LocalAdNetwork::DisplayBanner() { bannerVisible_ = true; }
void LocalAdNetwork::HideBanner() { bannerVisible_ = false; }

bool LocalAdNetwork::IsRewardedVideoAvailable() { return rewardedAvailable_; }

void LocalAdNetwork::ShowRewardedVideo(const std::string& placementName) {
  auto fail = [this](const AdError& e) {
    ++counters_.showFailures;
    Report([this, e] { notifications.rewardedShowFailed.Invoke(e); });
  };
  if (screen_ != Screen::None) return fail({AdErrorCode::AlreadyShowing, "an advertisement is already showing"});
  if (!rewardedAvailable_) return fail({AdErrorCode::NothingLoaded, "no rewarded video is available"});
  rewarded_.state = LoadState::Empty;
  SetRewardedAvailable(false);
  if (settings.rewardedFailure == LocalAdSettings::Failure::ShowFailed) {
    fail({AdErrorCode::ShowFailed, "the rewarded video failed to show (test failure)"});
    StartLoad(rewarded_, settings.rewardedFailure);
    return;
  }
  ++counters_.rewardedShown;
  ShowScreen(Screen::RewardedVideo);
  screenLength_ = settings.rewardedSeconds;
  screenElapsed_ = 0;
  rewardEarned_ = false;
  placement_ = placementName;
  neverCloses_ = settings.rewardedFailure == LocalAdSettings::Failure::NeverCloses;
  Report([this] { notifications.rewardedOpened.Invoke(); });
  Report([this] { notifications.rewardedStarted.Invoke(); });
}

float LocalAdNetwork::secondsLeft() const {
  if (screen_ != Screen::Interstitial && screen_ != Screen::RewardedVideo) return 0;
  float left = screenLength_ - screenElapsed_;
  return left > kSlack ? left : 0.0f;
}

bool LocalAdNetwork::canClose() const {
  switch (screen_) {
    case Screen::Interstitial:
      return screenElapsed_ >= screenLength_ - kSlack;
    case Screen::RewardedVideo:
    case Screen::BannerPage:
      return true;
    default:
      return false;
  }
}

void LocalAdNetwork::PressClose() {
  if (!canClose()) return;
  EndScreen(!neverCloses_);
}

void LocalAdNetwork::PressAd() {
  if (screen_ == Screen::Interstitial) Report([this] { notifications.interstitialClicked.Invoke(); });
}

void LocalAdNetwork::PressBanner() {
  if (!bannerShown() || screen_ != Screen::None) return;
  ++counters_.bannerClicks;
  ShowScreen(Screen::BannerPage);
  neverCloses_ = false;
  Report([this] { notifications.bannerClicked.Invoke(); });
  Report([this] { notifications.bannerScreenPresented.Invoke(); });
}

void LocalAdNetwork::ShowScreen(Screen screen) {
  screen_ = screen;
  SetFullScreen(screen != Screen::None);
}

void LocalAdNetwork::EndScreen(bool reportClose) {
  Screen was = screen_;
  ShowScreen(Screen::None);
  switch (was) {
    case Screen::Interstitial:
      ++counters_.interstitialsClosed;
      if (reportClose) Report([this] { notifications.interstitialClosed.Invoke(); });
      break;
    case Screen::RewardedVideo:
      ++counters_.rewardedClosed;
      if (reportClose) Report([this] { notifications.rewardedClosed.Invoke(); });
      StartLoad(rewarded_, settings.rewardedFailure);
      break;
    case Screen::BannerPage:
      Report([this] { notifications.bannerScreenDismissed.Invoke(); });
      break;
    default:
      break;
  }
}

void LocalAdNetwork::Tick(float dt) {
  auto advance = [dt](Slot& slot) {
    if (slot.state != LoadState::Loading && slot.state != LoadState::Waiting) return false;
    slot.remaining -= dt;
    return slot.remaining <= kSlack;
  };
  if (advance(interstitial_)) {
    if (interstitial_.willFill) {
      interstitial_.state = LoadState::Ready;
      Report([this] { notifications.interstitialReady.Invoke(); });
    } else {
      interstitial_.state = LoadState::Empty;
      ++counters_.loadFailures;
      Report([this] { notifications.interstitialLoadFailed.Invoke({AdErrorCode::NoFill, "no fill"}); });
    }
  }
  if (advance(rewarded_)) {
    if (rewarded_.state == LoadState::Waiting) {
      StartLoad(rewarded_, settings.rewardedFailure);
    } else if (rewarded_.willFill) {
      ++counters_.rewardedLoads;
      rewarded_.state = LoadState::Ready;
      SetRewardedAvailable(true);
    } else {
      ++counters_.loadFailures;
      rewarded_.state = LoadState::Waiting;
      rewarded_.remaining = settings.retrySeconds;
    }
  }
  if (advance(banner_)) {
    if (banner_.willFill) {
      banner_.state = LoadState::Ready;
      bannerLoaded_ = true;
      Report([this] { notifications.bannerLoaded.Invoke(); });
    } else {
      banner_.state = LoadState::Empty;
      ++counters_.loadFailures;
      Report([this] { notifications.bannerLoadFailed.Invoke({AdErrorCode::NoFill, "no fill"}); });
    }
  }
  if (screen_ == Screen::Interstitial || screen_ == Screen::RewardedVideo) {
    screenElapsed_ += dt;
    if (screen_ == Screen::RewardedVideo && !rewardEarned_ && screenElapsed_ >= screenLength_ - kSlack) {
      rewardEarned_ = true;
      ++counters_.rewardsGranted;
      AdPlacement placement{placement_, "Reward", 1};
      Report([this] { notifications.rewardedEnded.Invoke(); });
      Report([this, placement] { notifications.rewardedRewarded.Invoke(placement); });
    }
  }
}

void LocalAdNetwork::Update(float realSeconds) {
  // A stall of the app does not skip a whole load or video.
  if (!paused_) Tick(std::clamp(realSeconds, 0.0f, 1.0f));
  DeliverReported();
}

}  // namespace Engine
