#pragma once
// A filled rectangle, optionally a named sprite, that can be partly filled: countdown rings fill
// radially (clockwise from the top), progress bars horizontally (from the left). The fill amount
// is kept within 0..1: writing a value outside stores the nearest bound.

#include <memory>
#include <string>

#include "engine/Rendering.h"
#include "engine/ui/Graphic.h"

namespace Engine::Ui {

enum class FillMethod { None, Horizontal, Radial360 };

class Image : public Graphic {
 public:
  Image();

  FillMethod fillMethod = FillMethod::None;
  std::string sprite;  // a sprite the renderer knows ("ring", "circle", "rounded", ...); empty: a plain rectangle
  // The material the image is drawn with; its main colour is the tint a few components read back.
  std::shared_ptr<Material> material;

  [[nodiscard]] float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float value);

 private:
  float fillAmount_ = 1;
};

}  // namespace Engine::Ui
