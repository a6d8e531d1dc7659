#include "engine/ui/Screen.h"

#include <algorithm>

#include "engine/PerWorld.h"

namespace Engine::Ui {

namespace {
const PerWorld<Screen> screens;
}  // namespace

Screen& Screen::Of(World& world) { return screens(world); }
const Screen& Screen::Of(const World& world) { return screens(world); }

void Screen::SetSize(int widthPixels, int heightPixels) {
  // A minimised window reports 0; keep a usable layout rather than dividing by zero.
  width_ = std::max(1, widthPixels);
  height_ = std::max(1, heightPixels);
}

float Screen::scale() const {
  return std::min(static_cast<float>(width_) / kReferenceWidth,
                  static_cast<float>(height_) / (kReferenceHeight + band_));
}

float Screen::pointerScale() const {
  return std::min(static_cast<float>(width_) / kReferenceWidth, static_cast<float>(height_) / kReferenceHeight);
}

float Screen::widthPointsWithoutBand() const { return static_cast<float>(width_) / pointerScale(); }

void Screen::SetBottomBand(float points) {
  // NaN and negative sizes keep nothing clear.
  band_ = points > 0 ? std::min(points, kMaxBand) : 0.0f;
}

}  // namespace Engine::Ui
