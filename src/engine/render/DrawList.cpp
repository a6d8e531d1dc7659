#include "engine/render/DrawList.h"

#include <algorithm>
#include <cmath>

namespace Engine::Gfx {

uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

void ToBytes(const Color& c, uint8_t (&out)[4]) {
  out[0] = ToByte(c.r);
  out[1] = ToByte(c.g);
  out[2] = ToByte(c.b);
  out[3] = ToByte(c.a);
}

void DrawList::Clear() {
  vertices.clear();
  indices.clear();
  calls.clear();
  sceneCalls = 0;
  stats = {};
}

namespace {
bool SameState(const DrawCall& a, const DrawCall& b) {
  return !a.mesh && !b.mesh && a.texture == b.texture && a.blend == b.blend && a.lit == b.lit && a.fog == b.fog &&
         a.depthTest == b.depthTest && a.distanceField == b.distanceField && a.overlay == b.overlay && !b.clearDepth;
}
}  // namespace

DrawCall& DrawList::Batch(const DrawCall& state) {
  if (calls.empty() || !SameState(calls.back(), state) ||
      calls.back().firstIndex + calls.back().indexCount != indices.size()) {
    DrawCall c = state;
    c.mesh = nullptr;
    c.firstIndex = static_cast<uint32_t>(indices.size());
    c.indexCount = 0;
    calls.push_back(c);
  }
  return calls.back();
}

void DrawList::Quad(const DrawCall& state, const Vec3 (&p)[4], const Vec2 (&uv)[4], const uint8_t (&rgba)[4],
                    const Vec3& normal) {
  DrawCall& call = Batch(state);
  auto base = static_cast<uint32_t>(vertices.size());
  for (int i = 0; i < 4; ++i)
    vertices.push_back(
        {p[i].x, p[i].y, p[i].z, normal.x, normal.y, normal.z, uv[i].x, uv[i].y, rgba[0], rgba[1], rgba[2], rgba[3]});
  const uint32_t q[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
  indices.insert(indices.end(), q, q + 6);
  call.indexCount += 6;
}

}  // namespace Engine::Gfx
