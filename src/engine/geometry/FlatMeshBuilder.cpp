#include "engine/geometry/FlatMeshBuilder.h"

namespace Engine {

FlatMeshBuilder::FlatMeshBuilder(std::string name) { mesh_->name = std::move(name); }

void FlatMeshBuilder::Tri(const Vec3& a, const Vec3& b, const Vec3& c, const Color& color) {
  Vec3 n = glm::cross(b - a, c - a);
  float len = glm::length(n);
  n = len > 0 ? n / len : Vec3(0, 1, 0);  // a face of no area: any normal will do
  for (const Vec3& v : {a, b, c}) {
    mesh_->triangles.push_back(static_cast<uint32_t>(mesh_->vertices.size()));
    mesh_->vertices.push_back(v);
    mesh_->normals.push_back(n);
    mesh_->colors.push_back(color);
  }
}

void FlatMeshBuilder::Quad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Color& color) {
  Tri(a, b, c, color);
  Tri(a, c, d, color);
}

void FlatMeshBuilder::TwoSided(const Vec3& a, const Vec3& b, const Vec3& c, const Color& color) {
  Tri(a, b, c, color);
  Tri(a, c, b, color);
}

void FlatMeshBuilder::TwoSidedQuad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Color& color) {
  TwoSided(a, b, c, color);
  TwoSided(a, c, d, color);
}

}  // namespace Engine
