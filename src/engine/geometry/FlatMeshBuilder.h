#pragma once
// Builds low-poly meshes of flat-shaded faces: every triangle gets its own three vertices, its
// face normal and one colour, so faces never blend into each other under light or fog.

#include <memory>
#include <string>

#include "engine/Math.h"
#include "engine/Rendering.h"

namespace Engine {

class FlatMeshBuilder {
 public:
  explicit FlatMeshBuilder(std::string name);

  // Wound counter-clockwise as seen from the side the normal faces.
  void Tri(const Vec3& a, const Vec3& b, const Vec3& c, const Color& color = Color::White());
  void Quad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Color& color = Color::White());
  // Both faces, for thin parts seen from either side (wings, fins).
  void TwoSided(const Vec3& a, const Vec3& b, const Vec3& c, const Color& color);
  void TwoSidedQuad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Color& color);

  [[nodiscard]] std::shared_ptr<Mesh> Done() { return mesh_; }

 private:
  std::shared_ptr<Mesh> mesh_ = std::make_shared<Mesh>();
};

}  // namespace Engine
