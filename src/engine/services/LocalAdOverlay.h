#pragma once
// What the local ad network puts on screen, as UI canvas elements above every other canvas: the
// full-screen test advertisement (title, countdown ring and text, the close button) and the
// banner strip at the bottom. It lives on an object that survives scene loads and mirrors the
// network's state every frame; its buttons are the player's presses on the network.
//
//   TestAds/Canvas/Advert           full-screen panel (blocks every press below it)
//   TestAds/Canvas/Advert/Title     "Test advertisement", "Rewarded test video", "Test page"
//   TestAds/Canvas/Advert/Body      the advertisement itself (pressable)
//   TestAds/Canvas/Advert/Ring      countdown ring (radial fill: the part left)
//   TestAds/Canvas/Advert/Countdown "Reward in 3", "Close in 2", "Reward earned"
//   TestAds/Canvas/Advert/Close     the close button, pressable when the network allows
//   TestAds/Canvas/Banner           the banner strip (pressable)
//
// While the banner is shown, or expected (AdNetwork::reserveBannerBand), it keeps its band clear
// (Screen::SetBottomBand): the game's screens lay out above it, so no button ever sits under the
// banner and nothing moves when it loads.

#include <memory>

#include "engine/Component.h"

namespace Engine {

class LocalAdNetwork;
namespace Ui {
class Button;
class Image;
class Text;
}  // namespace Ui

class LocalAdOverlay : public Component {
 public:
  LocalAdOverlay() : Component(kUpdate) {}
  static constexpr const char* kObjectName = "TestAds";
  static constexpr int kSortingOrder = 1000;

  // Puts the overlay into the world unless it already has one; the network's presenter.
  static void Attach(World& world, LocalAdNetwork& network);

  void Update() override;
  void OnDestroy() override;

  // The banner's height in points on the screen as it is now.
  [[nodiscard]] float BannerHeight() const;

 private:
  void Build();
  std::weak_ptr<LocalAdNetwork> network_;
  GameObject* canvas_ = nullptr;
  GameObject* advert_ = nullptr;
  GameObject* banner_ = nullptr;
  Ui::Text* title_ = nullptr;
  Ui::Text* countdown_ = nullptr;
  Ui::Image* ring_ = nullptr;
  Ui::Button* close_ = nullptr;
};

}  // namespace Engine
