#include "content/game/GameMeshes.h"

#include <cmath>

#include "content/game/GameTuning.h"

namespace Korvanta::Content::Meshes {

using Engine::Color;
using Engine::Vec3;

namespace {

class Builder {
 public:
  explicit Builder(std::string name) { mesh_->name = std::move(name); }
  void Tri(const Vec3& a, const Vec3& b, const Vec3& c, const Color& col = Color::White()) {
    Vec3 n = glm::cross(b - a, c - a);
    float len = glm::length(n);
    n = len > 0 ? n / len : Vec3(0, 0, 1);
    for (const Vec3& v : {a, b, c}) {
      mesh_->triangles.push_back(static_cast<uint32_t>(mesh_->vertices.size()));
      mesh_->vertices.push_back(v);
      mesh_->normals.push_back(n);
      mesh_->colors.push_back(col);
    }
  }
  void Quad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Color& col = Color::White()) {
    Tri(a, b, c, col);
    Tri(a, c, d, col);
  }
  std::shared_ptr<Engine::Mesh> Done() { return mesh_; }

 private:
  std::shared_ptr<Engine::Mesh> mesh_ = std::make_shared<Engine::Mesh>();
};

Vec3 Polar(float radius, float degrees, float z) {
  float a = degrees * Engine::Math::Deg2Rad;
  return {radius * std::cos(a), radius * std::sin(a), z};
}

// A band between two radii from angle a0 to a1, `segments` facets, `depth` deep, centred on z=0.
void Band(Builder& b, float r0, float r1, float a0, float a1, int segments, float depth, bool caps) {
  float zf = -depth / 2, zb = depth / 2;
  for (int i = 0; i < segments; ++i) {
    float s = a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(segments);
    float e = a0 + (a1 - a0) * static_cast<float>(i + 1) / static_cast<float>(segments);
    Vec3 fi0 = Polar(r0, s, zf), fi1 = Polar(r0, e, zf), fo0 = Polar(r1, s, zf), fo1 = Polar(r1, e, zf);
    Vec3 bi0 = Polar(r0, s, zb), bi1 = Polar(r0, e, zb), bo0 = Polar(r1, s, zb), bo1 = Polar(r1, e, zb);
    b.Quad(fi0, fi1, fo1, fo0);  // front, facing -Z (towards the plane)
    b.Quad(bi0, bo0, bo1, bi1);  // back
    b.Quad(fo0, fo1, bo1, bo0);  // outer
    b.Quad(fi0, bi0, bi1, fi1);  // inner
  }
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
    Builder b("Wall");
    Band(b, Tuning::kWallInnerRadius, Tuning::kWallOuterRadius, -15, 15, 2, Tuning::kWallDepth, true);
    return b.Done();
  }();
  return mesh;
}

std::shared_ptr<Engine::Mesh> Frame() {
  static auto mesh = [] {
    Builder b("Frame");
    Band(b, Tuning::kFrameInnerRadius, Tuning::kFrameOuterRadius, 0, 360, 24, 0.3f, false);
    return b.Done();
  }();
  return mesh;
}

std::shared_ptr<Engine::Mesh> Plane(const Color& body, const Color& wings) {
  Builder b("Plane");
  // Fuselage: a stretched diamond from the nose (+Z) to the tail.
  Vec3 nose(0, 0, 0.45f), tail(0, 0.02f, -0.4f);
  Vec3 top(0, 0.12f, 0.05f), bottom(0, -0.09f, 0.05f), left(-0.1f, 0, 0.05f), right(0.1f, 0, 0.05f);
  b.Tri(nose, top, right, body);
  b.Tri(nose, right, bottom, body);
  b.Tri(nose, bottom, left, body);
  b.Tri(nose, left, top, body);
  b.Tri(tail, right, top, body);
  b.Tri(tail, bottom, right, body);
  b.Tri(tail, left, bottom, body);
  b.Tri(tail, top, left, body);
  // Wings: swept, slightly raised at the tips; both faces.
  for (float side : {-1.0f, 1.0f}) {
    Vec3 root0(0.05f * side, 0, 0.15f), root1(0.05f * side, 0, -0.1f);
    Vec3 tip0(0.45f * side, 0.05f, -0.08f), tip1(0.45f * side, 0.05f, -0.2f);
    b.Quad(root0, tip0, tip1, root1, wings);
    b.Quad(root0, root1, tip1, tip0, wings);
    // Tail planes.
    Vec3 t0(0.02f * side, 0.02f, -0.28f), t1(0.18f * side, 0.04f, -0.4f), t2(0.02f * side, 0.02f, -0.4f);
    b.Tri(t0, t1, t2, wings);
    b.Tri(t0, t2, t1, wings);
  }
  // Fin.
  Vec3 f0(0, 0.05f, -0.25f), f1(0, 0.22f, -0.4f), f2(0, 0.05f, -0.4f);
  b.Tri(f0, f1, f2, wings);
  b.Tri(f0, f2, f1, wings);
  return b.Done();
}

std::shared_ptr<Engine::Mesh> Gem() {
  static auto mesh = [] {
    Builder b("Gem");
    Vec3 top(0, 0.22f, 0), bottom(0, -0.22f, 0);
    Vec3 ring[4] = {{0.14f, 0, 0}, {0, 0, 0.14f}, {-0.14f, 0, 0}, {0, 0, -0.14f}};
    for (int i = 0; i < 4; ++i) {
      const Vec3& a = ring[i];
      const Vec3& c = ring[(i + 1) % 4];
      b.Tri(top, c, a);
      b.Tri(bottom, a, c);
    }
    return b.Done();
  }();
  return mesh;
}

std::shared_ptr<Engine::Mesh> Shard() {
  static auto mesh = [] {
    Builder b("Shard");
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
