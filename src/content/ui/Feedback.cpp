#include "content/ui/Feedback.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/ui/Burst.h"
#include "core/Saturating.h"
#include "engine/GameObject.h"
#include "engine/Rendering.h"
#include "engine/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Element.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "progress/EconomyManager.h"
#include "scenery/ColorManager.h"
#include "screens/TopPanel.h"

namespace Korvanta::Content {

namespace {
float Linear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
// Contrast of white text on `c`, as the web's readability guides count it.
float WhiteContrast(const Engine::Color& c) {
  return 1.05f / (0.2126f * Linear(c.r) + 0.7152f * Linear(c.g) + 0.0722f * Linear(c.b) + 0.05f);
}
}  // namespace

void ThemeTint::OnEnable() {
  auto* image = gameObject()->GetComponent<Engine::Ui::Image>();
  auto* themes = world().FindObjectOfType<ColorManager>();
  if (!image || !themes) return;
  // Of the theme's two colours, the walls' and the tunnel's, the one white reads best on; darkened
  // only as far as white needs, so it stays that colour rather than turning muddy.
  Engine::Color best{};
  float contrast = 0;
  for (const auto& material : {themes->ObstacleMaterial, themes->SectionMaterial}) {
    if (!material) continue;
    if (float k = WhiteContrast(material->color); k > contrast) {
      contrast = k;
      best = material->color;
    }
  }
  if (contrast <= 0) return;
  for (int i = 0; i < 20 && WhiteContrast(best) < minContrast; ++i)
    best = Engine::Color(best.r * 0.9f, best.g * 0.9f, best.b * 0.9f);
  image->color = Engine::Color(best.r, best.g, best.b, alpha);
}

void PlayOnShow::OnEnable() {
  if (auto* b = burst.get()) b->Play();
}

void FillPercent::Update() {
  auto* image = fill.get();
  auto* text = gameObject()->GetComponent<Engine::Ui::Text>();
  if (!image || !text) return;
  const int percent = static_cast<int>(std::floor(std::clamp(image->fillAmount(), 0.0f, 1.0f) * 100 + 0.5f));
  if (percent == shown_) return;
  shown_ = percent;
  text->text = std::to_string(percent) + "%";
}

void CaptionFit::Update() {
  auto* label = caption.get();
  auto* below = number.get();
  auto* text = label ? label->GetComponent<Engine::Ui::Text>() : nullptr;
  auto* top = Engine::Ui::Rt(label);
  auto* rest = Engine::Ui::Rt(below);
  if (!text || !top || !rest) return;
  const auto& screen = Engine::Ui::Screen::Of(world());
  float size = captionSize;
  if (screen.width() > screen.height() && screen.scale() > 0)
    size = std::clamp(minPixels / screen.scale(), captionSize, std::max(captionSize, maxSize));
  const float height = std::max(captionHeight, size);
  text->fontSize = size;
  top->Size({top->sizeDelta.x, height});
  rest->Position({rest->anchoredPosition.x, height});
  rest->Size({rest->sizeDelta.x, captionHeight + numberHeight - height});
}

void PairCentre::Update() {
  auto* group = Engine::Ui::Rt(gameObject());
  auto* left = Engine::Ui::Rt(icon.get());
  auto* right = Engine::Ui::Rt(number.get());
  auto* text = number.get() ? number.get()->GetComponent<Engine::Ui::Text>() : nullptr;
  if (!group || !left || !right || !text) return;
  const float width = std::min(left->sizeDelta.x + gap + text->PreferredWidth(), group->sizeDelta.x);
  const float x = (group->sizeDelta.x - width) / 2;
  left->Position({x, left->anchoredPosition.y});
  right->Position({x + left->sizeDelta.x + gap, right->anchoredPosition.y});
  right->Size({group->sizeDelta.x - (x + left->sizeDelta.x + gap), right->sizeDelta.y});
}

void GemTransfer::Begin(int from, int gems) {
  from_ = from;
  gems_ = std::max(0, gems);
  shown_ = -1;
  t_ = 0;
  running_ = true;
  if (auto* label = balanceLabel.get())
    if (auto* text = label->GetComponent<Engine::Ui::Text>()) text->text = balanceCaption;
  Show(0);
}

void GemTransfer::End() {
  if (!running_) return;
  Show(gems_);
  running_ = false;
}

void GemTransfer::OnDisable() { End(); }

void GemTransfer::Show(int steps) {
  steps = std::clamp(steps, 0, gems_);
  if (steps == shown_) return;
  const bool first = shown_ < 0;
  shown_ = steps;
  // A balance at the 32-bit limit (a hand-edited save) counts up to the limit, not past it.
  if (auto* panel = topPanel.get()) panel->SetGems(Engine::SaturatingAdd(from_, steps));
  if (first) return;
  jump_ = 1;
  if (!tick) return;
  if (auto* holder = world().FindWithTag(soundSourceTag))
    if (auto* source = holder->GetComponent<Engine::AudioSource>()) source->PlayOneShot(tick, 1);
}

void GemTransfer::Update() {
  const float dt = world().time().deltaTime;
  if (running_) {
    t_ += dt;
    Show(stepSeconds > 0 ? static_cast<int>(t_ / stepSeconds) : gems_);
    if (shown_ >= gems_) running_ = false;
  }
  if (jump_ <= 0) return;
  jump_ = std::max(0.0f, jump_ - dt * 8);  // an eighth of a second
  const float s = 1 + 0.22f * jump_;
  if (auto* panel = topPanel.get())
    if (auto* number = panel->gemsText) number->gameObject()->transform().SetLocalScale({s, s, 1});
  if (auto* gems = runGems.get()) gems->transform().SetLocalScale({s, s, 1});
}

void NewBestCheer::OnEnable() {
  // The HUD shows at the start of the run (and again after a revive): the best it set out to beat.
  if (armed_) return;
  auto* economy = EconomyManager::instance(world()).get();
  if (!economy) return;
  armed_ = true;
  best_ = economy->GetHighScore();
}

void NewBestCheer::Update() {
  auto* b = badge.get();
  if (!b) return;
  if (!cheered_) {
    auto* economy = EconomyManager::instance(world()).get();
    if (!armed_ || best_ <= 0 || !economy || economy->GetScore() <= best_) return;
    cheered_ = true;
    t_ = 0;
    b->SetActive(true);
    if (auto* sparks = burst.get()) sparks->Play();
    if (fanfare)
      if (auto* holder = world().FindWithTag(soundSourceTag))
        if (auto* source = holder->GetComponent<Engine::AudioSource>()) source->PlayOneShot(fanfare, 1);
  }
  if (!b->activeSelf()) return;
  t_ += world().time().deltaTime;
  const float pop = 1 + 0.35f * std::max(0.0f, 1 - t_ / 0.2f);
  b->transform().SetLocalScale({pop, pop, 1});
  if (auto* group = b->GetComponent<Engine::Ui::CanvasGroup>())
    group->alpha = std::clamp((shownSeconds - t_) / 0.4f, 0.0f, 1.0f);
  if (t_ >= shownSeconds) b->SetActive(false);
}

}  // namespace Korvanta::Content
