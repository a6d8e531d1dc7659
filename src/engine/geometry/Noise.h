#pragma once
// Smooth 2D gradient noise (Perlin's improved form) with values in 0..1. The lattice repeats
// every 256 units, which matches the terrain's noise offsets (they wrap at 256), so the ground
// has no seam where an offset wraps. Header-only: the terrain samples it four times a cell.

#include <array>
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
}  // namespace detail

// Noise at (x, y): 0.5 on every lattice point, within 0..1 everywhere. Points beyond ±2^24 (or
// not finite) have no fractional part left to sample and read 0.5.
inline float Perlin(float x, float y) {
  if (!(x < 16777216.0f && x > -16777216.0f && y < 16777216.0f && y > -16777216.0f)) return 0.5f;
  using namespace detail;
  const int xi = FloorToInt(x);
  const int yi = FloorToInt(y);
  const float xf = x - static_cast<float>(xi);
  const float yf = y - static_cast<float>(yi);
  const int a = kPermutation[xi & 255] + (yi & 255);
  const int b = kPermutation[(xi & 255) + 1] + (yi & 255);
  const float n00 = Corner(kPermutation[a], xf, yf);
  const float n01 = Corner(kPermutation[a + 1], xf, yf - 1.0f);
  const float n10 = Corner(kPermutation[b], xf - 1.0f, yf);
  const float n11 = Corner(kPermutation[b + 1], xf - 1.0f, yf - 1.0f);
  const float u = Fade(xf);
  const float v = Fade(yf);
  const float nx0 = n00 + u * (n10 - n00);
  const float nx1 = n01 + u * (n11 - n01);
  const float value = 0.5f + 0.5f * (nx0 + v * (nx1 - nx0));
  return value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
}

}  // namespace Engine::Noise
