#pragma once
// A local ad network that behaves like the big networks' test modes, so that every branch of
// the game's ad flows can be reached on a machine with no network at all.
//
// - Loads take `loadSeconds` of real time and fill with the probability `fillRate`.
// - Rewarded videos load by themselves after Init and again after every show; a load without
//   fill is retried after `retrySeconds`.
// - An interstitial or a rewarded video is a full-screen test advertisement with a countdown
//   and a close button (drawn by LocalAdOverlay). A rewarded video watched to the end reports
//   its reward, and the close when the player closes it; closed early it reports only the
//   close. An interstitial's close button appears when its countdown ends.
// - The banner is a strip at the bottom; tapping it opens a full-screen test page.
// - Failure injection per format: no fill, show failed, or never reporting the close.
// - While the app is paused the clocks stand still.
// - While a full-screen advertisement or the banner's page is up, the game's time is held.

#include <functional>
#include <string>
#include <vector>

#include "engine/Random.h"
#include "engine/services/AdNetwork.h"

namespace Engine {

class ServiceConfig;

struct LocalAdSettings {
  enum class Failure { None, NoFill, ShowFailed, NeverCloses };
  float loadSeconds = 1;
  float fillRate = 1;
  float retrySeconds = 5;
  float rewardedSeconds = 5;
  float interstitialSeconds = 3;
  Failure rewardedFailure = Failure::None;
  Failure interstitialFailure = Failure::None;
  Failure bannerFailure = Failure::None;  // NoFill only; the others do not apply to a banner

  // Reads "ads.loadSeconds", "ads.fillRate", "ads.retrySeconds", "ads.rewardedSeconds",
  // "ads.interstitialSeconds", "ads.failure" (every format) and "ads.rewarded.failure",
  // "ads.interstitial.failure", "ads.banner.failure" (none, nofill, showfail, noclose).
  static LocalAdSettings FromConfig(const ServiceConfig& config, std::vector<std::string>* problems);
  static bool ParseFailure(std::string_view text, Failure* out);
  static const char* FailureName(Failure f);
};

class LocalAdNetwork : public AdNetwork {
 public:
  explicit LocalAdNetwork(LocalAdSettings settings = {}, uint64_t seed = 1);

  void Init(const std::string& appKey) override;
  void ValidateIntegration() override;
  void OnApplicationPause(bool paused) override;
  void LoadInterstitial() override;
  [[nodiscard]] bool IsInterstitialReady() override;
  void ShowInterstitial() override;
  void LoadBanner(BannerSize size, BannerPosition position) override;
  void DisplayBanner() override;
  void HideBanner() override;
  [[nodiscard]] bool IsRewardedVideoAvailable() override;
  void ShowRewardedVideo(const std::string& placementName) override;
  void Update(float realSeconds) override;

  // ---- What is on screen, for the overlay, the autopilot and tests.
  enum class Screen { None, Interstitial, RewardedVideo, BannerPage };
  [[nodiscard]] Screen screen() const { return screen_; }
  [[nodiscard]] float secondsLeft() const;  // of the countdown on screen; 0 when it has ended
  [[nodiscard]] bool canClose() const;
  [[nodiscard]] bool rewardEarned() const { return rewardEarned_; }
  [[nodiscard]] const std::string& placement() const { return placement_; }
  [[nodiscard]] bool bannerShown() const { return bannerLoaded_ && bannerVisible_; }
  [[nodiscard]] BannerSize bannerSize() const { return bannerSize_; }
  // The player's presses.
  void PressClose();
  void PressAd();  // the advertisement itself (an interstitial reports a click)
  void PressBanner();

  // Puts the network's screens (the test advertisement, the banner) into a world; called each
  // time the network is attached to one. Empty in tests of the network's logic.
  std::function<void(World&, LocalAdNetwork&)> presenter;

  LocalAdSettings settings;  // may be changed at any time; loads in flight keep their draw
  [[nodiscard]] bool initialized() const { return initialized_; }
  // Initialised with a usable key: advertisements can come at all.
  [[nodiscard]] bool servesAds() const { return keyUsable(); }
  [[nodiscard]] bool paused() const { return paused_; }

  struct Counters {
    int interstitialLoads = 0, interstitialsShown = 0, interstitialsClosed = 0;
    int rewardedLoads = 0, rewardedShown = 0, rewardedClosed = 0, rewardsGranted = 0;
    int bannerLoads = 0, bannerClicks = 0;
    int showFailures = 0, loadFailures = 0;
  };
  [[nodiscard]] const Counters& counters() const { return counters_; }

 protected:
  void OnAttached(World& world) override {
    if (presenter) presenter(world, *this);
  }

 private:
  enum class LoadState { Empty, Loading, Waiting, Ready };
  struct Slot {
    LoadState state = LoadState::Empty;
    float remaining = 0;  // of the load, or of the wait before a retry
    bool willFill = false;
  };
  void StartLoad(Slot& slot, LocalAdSettings::Failure failure);
  void SetRewardedAvailable(bool available);
  void ShowScreen(Screen screen);  // the only way screen_ changes: it holds the game's time
  void EndScreen(bool reportClose);
  void Tick(float seconds);
  [[nodiscard]] bool keyUsable() const { return initialized_ && keyValid_; }

  Random random_;
  bool initialized_ = false;
  bool keyValid_ = false;
  bool paused_ = false;
  Slot interstitial_, rewarded_, banner_;
  bool rewardedAvailable_ = false;
  bool bannerLoaded_ = false;
  bool bannerVisible_ = true;
  BannerSize bannerSize_ = BannerSize::Smart;
  Screen screen_ = Screen::None;
  float screenLength_ = 0;
  float screenElapsed_ = 0;
  bool rewardEarned_ = false;
  bool neverCloses_ = false;
  std::string placement_;
  Counters counters_;
};

}  // namespace Engine
