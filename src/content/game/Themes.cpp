/*
 * Supplies the tunnel's colour themes and measures how far apart two colours are in brightness.
 * ContrastRatio takes a luminance for each colour, computed from linear light, and compares the
 * two.
 */
#include "content/game/Themes.h"

#include <algorithm>
#include <cmath>

namespace Korvanta::Content {

using Engine::Color;

// Built on the first call and kept for the process, so the returned reference stays valid.
const std::vector<Theme>& Themes() {
  static const std::vector<Theme> themes = {
      {{0.05f, 0.07f, 0.18f}, {0.10f, 0.50f, 0.60f}, {1.00f, 0.45f, 0.30f}},  // night sea, coral walls
      {{0.20f, 0.05f, 0.22f}, {0.65f, 0.20f, 0.60f}, {1.00f, 0.85f, 0.20f}},  // plum, gold
      {{0.03f, 0.16f, 0.10f}, {0.20f, 0.55f, 0.35f}, {0.95f, 0.95f, 0.88f}},  // forest, chalk
      {{0.95f, 0.62f, 0.40f}, {0.98f, 0.80f, 0.50f}, {0.25f, 0.08f, 0.35f}},  // sunset, aubergine
      {{0.62f, 0.82f, 0.96f}, {0.35f, 0.55f, 0.88f}, {0.78f, 0.10f, 0.18f}},  // sky, crimson
      {{0.02f, 0.02f, 0.05f}, {0.28f, 0.28f, 0.40f}, {0.20f, 0.95f, 1.00f}},  // space, neon cyan
      {{0.88f, 0.78f, 0.58f}, {0.62f, 0.46f, 0.30f}, {0.08f, 0.18f, 0.50f}},  // desert, deep blue
  };
  return themes;
}

namespace {
// Undoes the sRGB curve, since the luminance weights hold for linear light; 0.5 becomes about
// 0.21.
float Linear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
float Luminance(const Color& c) { return 0.2126f * Linear(c.r) + 0.7152f * Linear(c.g) + 0.0722f * Linear(c.b); }
}  // namespace

// Argument order does not matter; black and white give 1.05 / 0.05 = 21.
float ContrastRatio(const Color& a, const Color& b) {
  float la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

}  // namespace Korvanta::Content
