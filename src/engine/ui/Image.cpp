#include "engine/ui/Image.h"

#include <cmath>

namespace Engine::Ui {

namespace {
std::shared_ptr<Material> DefaultUiMaterial() {
  static const auto material = [] {
    auto m = std::make_shared<Material>();
    m->name = "Default UI Material";
    m->unlit = true;
    m->transparent = true;
    return m;
  }();
  return material;
}
}  // namespace

Image::Image() : material(DefaultUiMaterial()) {}

void Image::SetFillAmount(float value) {
  if (std::isnan(value)) value = 0;
  fillAmount_ = value < 0 ? 0 : (value > 1 ? 1 : value);
}

}  // namespace Engine::Ui
