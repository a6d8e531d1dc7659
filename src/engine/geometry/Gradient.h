#pragma once
// A colour gradient over 0..1 from colour keys and alpha keys, the two evaluated separately:
// between two keys the value blends linearly (or holds the later key in Fixed mode), before the
// first key it is the first key's, after the last the last key's. No keys reads white, opaque.

#include <cstddef>
#include <utility>
#include <vector>

#include "engine/Math.h"

namespace Engine {

struct GradientColorKey {
  Color color;  // the alpha of this colour is ignored; alpha comes from the alpha keys
  float time = 0;
};

struct GradientAlphaKey {
  float alpha = 1;
  float time = 0;
};

enum class GradientMode { Blend, Fixed };

class Gradient {
 public:
  Gradient() = default;
  Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
    SetKeys(std::move(colorKeys), std::move(alphaKeys));
  }
  // Keys may come in any order; they are kept sorted by time, times clamped to 0..1.
  void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
  [[nodiscard]] const std::vector<GradientColorKey>& colorKeys() const { return colorKeys_; }
  [[nodiscard]] const std::vector<GradientAlphaKey>& alphaKeys() const { return alphaKeys_; }

  // The colour at `time`, clamped to 0..1.
  [[nodiscard]] Color Evaluate(float time) const;
  // Evaluate(times[i]) into out[i] for n times, bit for bit; what does not depend on the time is
  // worked out once (a terrain tile colours hundreds of corners with one gradient).
  void EvaluateMany(const float* times, Color* out, size_t n) const;

  GradientMode mode = GradientMode::Blend;

 private:
  std::vector<GradientColorKey> colorKeys_;
  std::vector<GradientAlphaKey> alphaKeys_;
};

}  // namespace Engine
