#pragma once
// The ad network the game's ad service talks to: interstitials, a banner and rewarded videos,
// and the notifications the network reports about them. A network may report from any thread;
// the notifications are queued and raised on the main thread, once per frame, in the order the
// network reported them (never from inside one of the calls below).

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/Event.h"

namespace Engine {

class World;

struct AdError {
  int code = 0;
  std::string description;
};

// What a rewarded placement hands out.
struct AdPlacement {
  std::string name;
  std::string rewardName;
  int rewardAmount = 0;
};

enum class BannerSize { Banner, Large, Rectangle, Smart };
enum class BannerPosition { Top, Bottom };

// Error codes of the networks in this folder.
namespace AdErrorCode {
inline constexpr int NoFill = 1;
inline constexpr int NothingLoaded = 2;
inline constexpr int ShowFailed = 3;
inline constexpr int InvalidAppKey = 4;
inline constexpr int NotInitialised = 5;
inline constexpr int AlreadyShowing = 6;
}  // namespace AdErrorCode

struct AdNotifications {
  // Rewarded videos.
  Event rewardedOpened;
  Event rewardedClosed;
  EventOf<bool> rewardedAvailabilityChanged;
  Event rewardedStarted;
  Event rewardedEnded;
  EventOf<const AdPlacement&> rewardedRewarded;
  EventOf<const AdError&> rewardedShowFailed;
  // Interstitials.
  Event interstitialReady;
  EventOf<const AdError&> interstitialLoadFailed;
  Event interstitialShowSucceeded;
  EventOf<const AdError&> interstitialShowFailed;
  Event interstitialClicked;
  Event interstitialOpened;
  Event interstitialClosed;
  // The banner.
  Event bannerLoaded;
  EventOf<const AdError&> bannerLoadFailed;
  Event bannerClicked;
  Event bannerScreenPresented;
  Event bannerScreenDismissed;
  Event bannerLeftApplication;
};

class AdNetwork : public std::enable_shared_from_this<AdNetwork> {
 public:
  virtual ~AdNetwork() = default;

  // Starts the network with the app's key (every ad format). The caller attaches it to its world
  // first (AttachTo), so that its notifications are delivered there every frame.
  virtual void Init(const std::string& appKey) = 0;
  // Checks the set-up (key, formats) and says what is wrong, if anything.
  virtual void ValidateIntegration() = 0;
  virtual void OnApplicationPause(bool paused) = 0;

  virtual void LoadInterstitial() = 0;
  [[nodiscard]] virtual bool IsInterstitialReady() = 0;
  virtual void ShowInterstitial() = 0;

  virtual void LoadBanner(BannerSize size, BannerPosition position) = 0;
  virtual void DisplayBanner() = 0;
  virtual void HideBanner() = 0;

  [[nodiscard]] virtual bool IsRewardedVideoAvailable() = 0;
  virtual void ShowRewardedVideo(const std::string& placementName) = 0;

  // Main thread, once per frame: advances the network's own clocks by `realSeconds` and then
  // raises the notifications reported since the last call.
  virtual void Update(float realSeconds);
  // Registers the per-frame update on the world (at most once per frame, however often it is
  // attached); the world attached last is the one its advertisements hold still.
  void AttachTo(World& world);

  AdNotifications notifications;
  [[nodiscard]] size_t pendingNotifications();

  // The game expects a banner at the bottom: its band is kept clear from the first frame, loaded
  // or not, so that nothing moves under the finger when the banner arrives or goes.
  bool reserveBannerBand = false;

  // Whether a full-screen advertisement or ad page is up. The game stands still behind it: the
  // network holds the world's time under this reason until it closes.
  [[nodiscard]] bool fullScreenShown() const { return fullScreen_; }
  static constexpr const char* kTimeHold = "advertisement";

 protected:
  // Any thread.
  void Report(std::function<void()> raise);
  void DeliverReported();
  // Main thread: a full-screen advertisement or page opened or closed. Takes effect at once, so
  // not one more physics step runs behind an advertisement that has just opened.
  void SetFullScreen(bool shown);
  // Puts the network's own screens into the world it was attached to.
  virtual void OnAttached(World& /*world*/) {}

 private:
  bool fullScreen_ = false;
  std::mutex mutex_;
  std::vector<std::function<void()>> reported_;
  World* world_ = nullptr;
  std::weak_ptr<void> worldAlive_;
  const World* lastWorld_ = nullptr;
  int64_t lastFrame_ = -1;
};

}  // namespace Engine
