#include "run/daily/StateHash.h"

#include <cstring>

#include "engine/Transform.h"
#include "run/daily/DailyFlight.h"

namespace Korvanta::Daily {

namespace {
uint64_t Mix(uint64_t h, uint64_t v) {
  for (int i = 0; i < 8; ++i) {
    h ^= (v >> (8 * i)) & 0xFF;
    h *= 0x100000001b3ull;
  }
  return h;
}
uint64_t Mix(uint64_t h, float f) {
  uint32_t bits;  // libc++ 14 of the web build has no std::bit_cast
  std::memcpy(&bits, &f, sizeof bits);
  return Mix(h, uint64_t{bits});
}
uint64_t Mix(uint64_t h, const Engine::Transform& t) {
  for (int i = 0; i < 3; ++i) h = Mix(h, t.position()[i]);
  for (int i = 0; i < 4; ++i) h = Mix(h, t.rotation()[i]);
  return h;
}
}  // namespace

uint64_t StateHash(const Engine::Transform* rig, const Engine::Transform* plane, const DailyFlight* flight) {
  uint64_t h = 0xcbf29ce484222325ull;  // FNV-1a, a byte at a time
  if (rig) h = Mix(h, *rig);
  if (plane) h = Mix(h, *plane);
  if (!flight) return h;
  h = Mix(h, uint64_t{static_cast<uint32_t>(flight->score())});
  h = Mix(h, uint64_t{flight->steps()});
  for (uint64_t s : flight->stream().state()) h = Mix(h, s);
  return Mix(h, flight->stream().draws());
}

}  // namespace Korvanta::Daily
