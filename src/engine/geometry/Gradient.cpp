#include "engine/geometry/Gradient.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
// Math::Clamp01 in line: a terrain tile clamps every corner's height.
float ClampTime(float t) { return std::isnan(t) ? 0.0f : (t < 0 ? 0.0f : (t > 1 ? 1.0f : t)); }

// Index of the first key later than t, and the blend factor between it and the one before.
template <class Key>
size_t Span(const std::vector<Key>& keys, float t, float& factor) {
  size_t hi = 0;
  while (hi < keys.size() && keys[hi].time < t) ++hi;
  if (hi == 0 || hi == keys.size()) {
    factor = 0;
    return hi;
  }
  const float lo = keys[hi - 1].time;
  const float span = keys[hi].time - lo;
  factor = span > 0 ? (t - lo) / span : 1.0f;
  return hi;
}
}  // namespace

void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
  for (auto& k : colorKeys) k.time = ClampTime(k.time);
  for (auto& k : alphaKeys) k.time = ClampTime(k.time);
  std::stable_sort(colorKeys.begin(), colorKeys.end(), [](auto& a, auto& b) { return a.time < b.time; });
  std::stable_sort(alphaKeys.begin(), alphaKeys.end(), [](auto& a, auto& b) { return a.time < b.time; });
  colorKeys_ = std::move(colorKeys);
  alphaKeys_ = std::move(alphaKeys);
}

Color Gradient::Evaluate(float time) const {
  const float t = ClampTime(time);
  Color out = Color::White();
  if (!colorKeys_.empty()) {
    float f = 0;
    const size_t hi = Span(colorKeys_, t, f);
    if (hi == 0) {
      out = colorKeys_.front().color;
    } else if (hi == colorKeys_.size()) {
      out = colorKeys_.back().color;
    } else if (mode == GradientMode::Fixed) {
      out = colorKeys_[hi].color;
    } else {
      const Color& a = colorKeys_[hi - 1].color;
      const Color& b = colorKeys_[hi].color;
      out = {a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f, 1};
    }
  }
  out.a = 1;
  if (!alphaKeys_.empty()) {
    float f = 0;
    const size_t hi = Span(alphaKeys_, t, f);
    if (hi == 0)
      out.a = alphaKeys_.front().alpha;
    else if (hi == alphaKeys_.size())
      out.a = alphaKeys_.back().alpha;
    else if (mode == GradientMode::Fixed)
      out.a = alphaKeys_[hi].alpha;
    else
      out.a = alphaKeys_[hi - 1].alpha + (alphaKeys_[hi].alpha - alphaKeys_[hi - 1].alpha) * f;
  }
  return out;
}

void Gradient::EvaluateMany(const float* times, Color* out, size_t n) const {
  // No alpha key, or a single one, gives the same alpha at every time.
  const bool oneAlpha = alphaKeys_.size() <= 1;
  const float alpha = alphaKeys_.empty() ? 1.0f : alphaKeys_.front().alpha;
  if (colorKeys_.empty() || !oneAlpha) {
    for (size_t i = 0; i < n; ++i) out[i] = Evaluate(times[i]);
    return;
  }
  const GradientColorKey* keys = colorKeys_.data();
  const size_t count = colorKeys_.size();
  const bool fixed = mode == GradientMode::Fixed;
  for (size_t i = 0; i < n; ++i) {
    const float t = ClampTime(times[i]);
    // The keys are sorted and t is a number, so the first key not before t is the count of
    // those before it: counted without a branch that guesses wrong at every other corner.
    size_t hi = 0;
    for (size_t k = 0; k < count; ++k) hi += keys[k].time < t ? 1u : 0u;
    Color c;
    if (hi == 0) {
      c = keys[0].color;
    } else if (hi == count) {
      c = keys[count - 1].color;
    } else if (fixed) {
      c = keys[hi].color;
    } else {
      // The blend factor and the sums exactly as Span and Evaluate make them.
      const float lo = keys[hi - 1].time;
      const float span = keys[hi].time - lo;
      const float f = span > 0 ? (t - lo) / span : 1.0f;
      const Color& a = keys[hi - 1].color;
      const Color& b = keys[hi].color;
      c = {a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f, 1};
    }
    c.a = alpha;
    out[i] = c;
  }
}

}  // namespace Engine
