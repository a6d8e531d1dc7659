#include "platform/ui/Screen.h"

#include <algorithm>

namespace Engine::Ui {

int Screen::width_ = 360;
int Screen::height_ = 640;

void Screen::SetSize(int widthPixels, int heightPixels) {
  // A minimised window reports 0; keep a usable layout rather than dividing by zero.
  width_ = std::max(1, widthPixels);
  height_ = std::max(1, heightPixels);
}

float Screen::scale() {
  return std::min(static_cast<float>(width_) / kReferenceWidth, static_cast<float>(height_) / kReferenceHeight);
}

}  // namespace Engine::Ui
