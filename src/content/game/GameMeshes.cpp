#include "content/game/GameMeshes.h"

#include <cmath>

#include "content/game/GameTuning.h"
#include "engine/geometry/FlatMeshBuilder.h"

namespace Korvanta::Content::Meshes {

using Engine::FlatMeshBuilder;
using Engine::Vec3;

namespace {

Vec3 Polar(float radius, float degrees, float z) {
  float a = degrees * Engine::Math::Deg2Rad;
  return {radius * std::cos(a), radius * std::sin(a), z};
}

// A band between two radii from angle a0 to a1, `segments` facets, `depth` deep, centred on z=0.
void Band(FlatMeshBuilder& b, float r0, float r1, float a0, float a1, int segments, float depth, bool caps) {
  float zf = -depth / 2, zb = depth / 2;
  for (int i = 0; i < segments; ++i) {
    // Both angles come from the index, not from a running sum, so one facet's end is computed just
    // as the next one's start and no gap opens.
    float s = a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(segments);
    float e = a0 + (a1 - a0) * static_cast<float>(i + 1) / static_cast<float>(segments);
    Vec3 fi0 = Polar(r0, s, zf), fi1 = Polar(r0, e, zf), fo0 = Polar(r1, s, zf), fo1 = Polar(r1, e, zf);
    Vec3 bi0 = Polar(r0, s, zb), bi1 = Polar(r0, e, zb), bo0 = Polar(r1, s, zb), bo1 = Polar(r1, e, zb);
    b.Quad(fi0, fi1, fo1, fo0);  // front, facing -Z (towards the plane)
    b.Quad(bi0, bo0, bo1, bi1);  // back
    b.Quad(fo0, fo1, bo1, bo0);  // outer
    b.Quad(fi0, bi0, bi1, fi1);  // inner
  }
  // Closes the two ends of an open arc. A full circle's ends meet, so Frame passes false.
  if (caps) {
    Vec3 fi0 = Polar(r0, a0, zf), fo0 = Polar(r1, a0, zf), bi0 = Polar(r0, a0, zb), bo0 = Polar(r1, a0, zb);
    Vec3 fi1 = Polar(r0, a1, zf), fo1 = Polar(r1, a1, zf), bi1 = Polar(r0, a1, zb), bo1 = Polar(r1, a1, zb);
    b.Quad(fi0, fo0, bo0, bi0);
    b.Quad(fi1, bi1, bo1, fo1);
  }
}

}  // namespace

std::shared_ptr<Engine::Mesh> Wall() {
  static auto mesh = [] {
    FlatMeshBuilder b("Wall");
    // Two facets of 15 degrees, from -15 to 15. Frame's 24 facets are 15 degrees as well, so the
    // corners fall on matching angles.
    Band(b, Tuning::kWallInnerRadius, Tuning::kWallOuterRadius, -15, 15, 2, Tuning::kWallDepth, true);
    return b.Done();
  }();
  return mesh;
}

std::shared_ptr<Engine::Mesh> Frame() {
  static auto mesh = [] {
    FlatMeshBuilder b("Frame");
    Band(b, Tuning::kFrameInnerRadius, Tuning::kFrameOuterRadius, 0, 360, 24, 0.3f, false);
    return b.Done();
  }();
  return mesh;
}

std::shared_ptr<Engine::Mesh> Gem() {
  static auto mesh = [] {
    FlatMeshBuilder b("Gem");
    Vec3 top(0, 0.22f, 0), bottom(0, -0.22f, 0);
    Vec3 ring[4] = {{0.14f, 0, 0}, {0, 0, 0.14f}, {-0.14f, 0, 0}, {0, 0, -0.14f}};
    for (int i = 0; i < 4; ++i) {
      const Vec3& a = ring[i];
      // The remainder closes the ring: i = 3 pairs the last corner with the first.
      const Vec3& c = ring[(i + 1) % 4];
      b.Tri(top, c, a);
      // The order of a and c is swapped against the upper face so that the lower one also faces
      // outwards.
      b.Tri(bottom, a, c);
    }
    return b.Done();
  }();
  return mesh;
}

std::shared_ptr<Engine::Mesh> Shard() {
  static auto mesh = [] {
    FlatMeshBuilder b("Shard");
    Vec3 p0(0, 0.5f, 0), p1(-0.3f, -0.2f, 0.2f), p2(0.35f, -0.25f, 0.1f), p3(0, -0.1f, -0.4f);
    b.Tri(p0, p1, p2);
    b.Tri(p0, p2, p3);
    b.Tri(p0, p3, p1);
    b.Tri(p1, p3, p2);
    return b.Done();
  }();
  return mesh;
}

}  // namespace Korvanta::Content::Meshes
