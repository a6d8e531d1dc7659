#pragma once
// The colour themes of the tunnel: background (fog and sky), the rings' frame and backdrop,
// and the walls. Walls are always chosen to stand out clearly from the background.

#include <vector>

#include "engine/Math.h"

namespace Korvanta::Content {

struct Theme {
  Engine::Color background;
  Engine::Color sphere;
  Engine::Color obstacle;
};

const std::vector<Theme>& Themes();

// Contrast ratio of two colours by relative luminance (1 to 21; 3 reads as clearly distinct).
float ContrastRatio(const Engine::Color& a, const Engine::Color& b);

}  // namespace Korvanta::Content
