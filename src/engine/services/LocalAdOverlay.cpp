#include "engine/services/LocalAdOverlay.h"

#include <cmath>
#include <string>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/services/LocalAdNetwork.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Element.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/MainButton.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"

namespace Engine {

namespace {
Ui::Text* AddText(GameObject* go, std::string text, float size, bool bold = false) {
  auto* t = go->AddComponent<Ui::Text>();
  t->text = std::move(text);
  t->fontSize = size;
  t->bold = bold;
  return t;
}
}  // namespace

void LocalAdOverlay::Attach(World& world, LocalAdNetwork& network) {
  for (auto* root : world.roots())
    if (auto* existing = root->GetComponent<LocalAdOverlay>()) {
      existing->network_ = std::static_pointer_cast<LocalAdNetwork>(network.shared_from_this());
      return;
    }
  World::BuildScope scope(world);
  auto* go = world.CreateObject(kObjectName);
  auto* overlay = go->AddComponent<LocalAdOverlay>();
  overlay->network_ = std::static_pointer_cast<LocalAdNetwork>(network.shared_from_this());
  world.DontDestroyOnLoad(go);
  overlay->Build();
}

void LocalAdOverlay::Build() {
  World& w = world();
  canvas_ = Ui::CreateElement(w, "Canvas", gameObject());
  auto* canvas = canvas_->AddComponent<Ui::Canvas>();
  canvas->sortingOrder = kSortingOrder;
  canvas->coversBottomBand = true;  // the banner is what covers it

  advert_ = Ui::CreateElement(w, "Advert", canvas_);
  Ui::Rt(advert_)->Stretch();
  advert_->AddComponent<Ui::Image>()->color = Color(0.08f, 0.08f, 0.12f, 0.97f);

  auto* title = Ui::CreateElement(w, "Title", advert_);
  Ui::Rt(title)->Anchors({0, 0}, {1, 0}).Pivot({0.5f, 0}).Position({0, 90}).Size({-40, 40});
  title_ = AddText(title, "Test advertisement", 24, true);

  auto* body = Ui::CreateElement(w, "Body", advert_);
  Ui::Rt(body)->Anchor({0.5f, 0.5f}).Size({260, 200});
  body->AddComponent<Ui::Image>()->color = Color(0.25f, 0.45f, 0.85f);
  body->AddComponent<Ui::Button>()->onClick.AddListener(this, [this] {
    if (auto n = network_.lock()) n->PressAd();
  });
  AddText(Ui::CreateElement(w, "Text", body), "This is a test ad", 20);

  auto* ring = Ui::CreateElement(w, "Ring", advert_);
  Ui::Rt(ring)->Anchors({0.5f, 1}, {0.5f, 1}).Pivot({0.5f, 1}).Position({0, -150}).Size({64, 64});
  ring_ = ring->AddComponent<Ui::Image>();
  ring_->sprite = "ring";
  ring_->fillMethod = Ui::FillMethod::Radial360;
  ring_->raycastTarget = false;

  auto* countdown = Ui::CreateElement(w, "Countdown", advert_);
  Ui::Rt(countdown)->Anchors({0, 1}, {1, 1}).Pivot({0.5f, 1}).Position({0, -100}).Size({-40, 30});
  countdown_ = AddText(countdown, "", 18);

  auto* close = Ui::CreateElement(w, "Close", advert_);
  Ui::Rt(close)->Anchor({1, 0}).Pivot({1, 0}).Position({-12, 36}).Size({48, 48});
  close->AddComponent<Ui::Image>()->color = Color(1, 1, 1, 0.9f);
  close_ = close->AddComponent<Ui::Button>();
  close->AddComponent<Ui::MainButton>();  // the only way on while the advertisement covers the screen
  close_->onClick.AddListener(this, [this] {
    if (auto n = network_.lock()) n->PressClose();
  });
  AddText(Ui::CreateElement(w, "Text", close), "X", 22, true)->color = Color(0.1f, 0.1f, 0.1f);

  banner_ = Ui::CreateElement(w, "Banner", canvas_);
  banner_->AddComponent<Ui::Image>()->color = Color(0.15f, 0.15f, 0.18f, 0.95f);
  banner_->AddComponent<Ui::Button>()->onClick.AddListener(this, [this] {
    if (auto n = network_.lock()) n->PressBanner();
  });
  AddText(Ui::CreateElement(w, "Text", banner_), "Test banner - tap to open", 14)->color = Color(0.9f, 0.9f, 0.5f);
  Ui::Rt(banner_->Find("Text"))->Stretch();

  advert_->SetActive(false);
  banner_->SetActive(false);
  canvas_->SetActive(false);
}

float LocalAdOverlay::BannerHeight() const {
  // The banner size the network names "SMART": 50 points on a phone, 90 on a wide screen.
  return Ui::Screen::Of(world()).widthPointsWithoutBand() >= 728 ? 90.0f : 50.0f;
}

void LocalAdOverlay::OnDestroy() { Ui::Screen::Of(world()).SetBottomBand(0); }

void LocalAdOverlay::Update() {
  auto network = network_.lock();
  using S = LocalAdNetwork::Screen;
  S screen = network ? network->screen() : S::None;
  bool bannerLoaded = network && network->bannerShown();
  bool bannerOn = bannerLoaded && screen == S::None;
  // The band stays clear behind the ad page too, and while a banner is expected but not (or no
  // longer) there, so that the screens do not move under it. Set here, in the frame the banner
  // appears, so the frame is drawn with both.
  const bool keepBand = bannerLoaded || (network && network->reserveBannerBand && network->servesAds());
  Ui::Screen::Of(world()).SetBottomBand(keepBand ? BannerHeight() : 0);
  bool anything = screen != S::None || bannerOn;
  if (canvas_->activeSelf() != anything) canvas_->SetActive(anything);
  if (!anything) return;
  // The overlay survives scene loads; the event system belongs to the scene.
  if (!Ui::EventSystem::Current(world())) Ui::EnsureEventSystem(world());

  advert_->SetActive(screen != S::None);
  banner_->SetActive(bannerOn);
  if (bannerOn)
    Ui::Rt(banner_)
        ->Anchors({0, 1}, {1, 1})
        .Pivot({0.5f, 1})
        .Position({0, 0})
        .Size({0, Ui::Screen::Of(world()).bottomBand()});
  if (screen == S::None) return;

  float left = network->secondsLeft();
  int whole = static_cast<int>(std::ceil(left));
  switch (screen) {
    case S::RewardedVideo:
      title_->text = "Rewarded test video";
      countdown_->text = network->rewardEarned() ? "Reward earned" : "Reward in " + std::to_string(whole);
      ring_->SetFillAmount(network->settings.rewardedSeconds > 0 ? left / network->settings.rewardedSeconds : 0);
      break;
    case S::Interstitial:
      title_->text = "Test advertisement";
      countdown_->text = whole > 0 ? "Close in " + std::to_string(whole) : "";
      ring_->SetFillAmount(network->settings.interstitialSeconds > 0 ? left / network->settings.interstitialSeconds
                                                                     : 0);
      break;
    default:
      title_->text = "Test page";
      countdown_->text = "";
      ring_->SetFillAmount(0);
      break;
  }
  ring_->gameObject()->SetActive(left > 0);
  close_->interactable = network->canClose();
}

}  // namespace Engine
