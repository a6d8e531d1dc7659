#pragma once
// Smooth 2D gradient noise (Perlin's improved form) with values in 0..1. The lattice repeats
// every 256 units, which matches the terrain's noise offsets (they wrap at 256), so the ground
// has no seam where an offset wraps. Header-only: the terrain samples it at every grid corner.

#include <array>
#include <cstddef>
#include <cstdint>

namespace Engine::Noise {

namespace detail {
// A fixed shuffle of 0..255 (Fisher-Yates over a small xorshift), stored twice so that a corner
// look-up never wraps. Made at compile time: every platform sees the same ground.
constexpr std::array<uint8_t, 512> MakePermutation() {
  std::array<uint8_t, 256> p{};
  for (int i = 0; i < 256; ++i) p[i] = static_cast<uint8_t>(i);
  uint32_t s = 0x4B52564Eu;
  for (int i = 255; i > 0; --i) {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    const int j = static_cast<int>(s % static_cast<uint32_t>(i + 1));
    const uint8_t t = p[i];
    p[i] = p[j];
    p[j] = t;
  }
  std::array<uint8_t, 512> out{};
  for (int i = 0; i < 512; ++i) out[i] = p[i & 255];
  return out;
}
inline constexpr std::array<uint8_t, 512> kPermutation = MakePermutation();
// Four diagonals reach the full range; four axes break up the diagonal grain.
inline constexpr float kGradientX[8] = {1, -1, 1, -1, 1, -1, 0, 0};
inline constexpr float kGradientY[8] = {1, 1, -1, -1, 0, 0, 1, -1};

inline int FloorToInt(float v) {
  const int i = static_cast<int>(v);
  return i - (v < static_cast<float>(i));
}
inline float Fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }
inline float Corner(int hash, float x, float y) { return kGradientX[hash & 7] * x + kGradientY[hash & 7] * y; }

inline bool Samplable(float v) { return v < 16777216.0f && v > -16777216.0f; }

// What one coordinate contributes, worked out once for a whole column or row of a grid.
struct Axis {
  bool samplable;
  int cell;            // the lattice cell, 0..255
  float f, fMinusOne;  // the fraction within it, and that less one
  float fade;
};
inline Axis AxisOf(float v) {
  if (!Samplable(v)) return {false, 0, 0, 0, 0};
  const int i = FloorToInt(v);
  const float f = v - static_cast<float>(i);
  return {true, i & 255, f, f - 1.0f, Fade(f)};
}
inline float Blend(const Axis& x, const Axis& y) {
  const int a = kPermutation[x.cell] + y.cell;
  const int b = kPermutation[x.cell + 1] + y.cell;
  const float n00 = Corner(kPermutation[a], x.f, y.f);
  const float n01 = Corner(kPermutation[a + 1], x.f, y.fMinusOne);
  const float n10 = Corner(kPermutation[b], x.fMinusOne, y.f);
  const float n11 = Corner(kPermutation[b + 1], x.fMinusOne, y.fMinusOne);
  const float nx0 = n00 + x.fade * (n10 - n00);
  const float nx1 = n01 + x.fade * (n11 - n01);
  const float value = 0.5f + 0.5f * (nx0 + y.fade * (nx1 - nx0));
  return value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
}
}  // namespace detail

// Noise at (x, y): 0.5 on every lattice point, within 0..1 everywhere. Points beyond ±2^24 (or
// not finite) have no fractional part left to sample and read 0.5.
inline float Perlin(float x, float y) {
  using namespace detail;
  if (!(Samplable(x) && Samplable(y))) return 0.5f;
  return Blend(AxisOf(x), AxisOf(y));
}

// Perlin(xs[i], ys[k]) for every pair, into out[i + k * nx]: bit for bit the same values, with
// the work of each column and row done once instead of at every point. A terrain tile samples a
// grid of corners, and this is most of the cost of building one.
inline void PerlinGrid(const float* xs, int nx, const float* ys, int ny, float* out) {
  using namespace detail;
  constexpr int kChunk = 64;  // columns worked out at a time, kept on the stack
  for (int x0 = 0; x0 < nx; x0 += kChunk) {
    const int n = nx - x0 < kChunk ? nx - x0 : kChunk;
    Axis columns[kChunk];
    for (int i = 0; i < n; ++i) columns[i] = AxisOf(xs[x0 + i]);
    for (int k = 0; k < ny; ++k) {
      const Axis row = AxisOf(ys[k]);
      float* line = out + static_cast<std::ptrdiff_t>(k) * nx + x0;
      for (int i = 0; i < n; ++i) line[i] = columns[i].samplable && row.samplable ? Blend(columns[i], row) : 0.5f;
    }
  }
}

}  // namespace Engine::Noise
