#include "content/ui/Feedback.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/ui/Burst.h"
#include "engine/GameObject.h"
#include "engine/Rendering.h"
#include "engine/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "scenery/ColorManager.h"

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

}  // namespace Korvanta::Content
