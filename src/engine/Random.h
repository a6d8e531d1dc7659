#pragma once
// The one seeded random source of the game, so that any run can be replayed. Its draws are
// our own arithmetic (no standard distributions), so every platform gives the same sequence.

#include <array>
#include <cstdint>

#include "engine/Math.h"

namespace Engine {

class Random {
 public:
  explicit Random(uint64_t seed = 1) { Seed(seed); }
  void Seed(uint64_t seed);
  uint32_t NextU32();
  // A whole number from a to b, both ends included (a > b swaps them).
  int Range(int a, int b);
  // A float from a to b, both ends included.
  float Range(float a, float b);
  // A float in 0..1, both ends included.
  float Value();
  Vec3 InsideUnitSphere();
  Vec3 OnUnitSphere();
  [[nodiscard]] uint64_t draws() const { return draws_; }
  [[nodiscard]] std::array<uint64_t, 4> state() const { return {s_[0], s_[1], s_[2], s_[3]}; }

 private:
  uint64_t s_[4] = {};
  uint64_t draws_ = 0;
};

}  // namespace Engine
