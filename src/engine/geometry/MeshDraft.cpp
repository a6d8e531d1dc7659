#include "engine/geometry/MeshDraft.h"

namespace Engine {

void MeshDraft::Move(const Vec3& offset) {
  for (auto& v : vertices) v += offset;
}

std::shared_ptr<Mesh> MeshDraft::ToMesh() const& {
  auto mesh = std::make_shared<Mesh>();
  mesh->name = name;
  mesh->vertices = vertices;
  mesh->normals = normals;
  mesh->colors = colors;
  mesh->uv = uv;
  mesh->triangles = triangles;
  mesh->version = 1;
  return mesh;
}

std::shared_ptr<Mesh> MeshDraft::ToMesh() && {
  auto mesh = std::make_shared<Mesh>();
  mesh->name = std::move(name);
  mesh->vertices = std::move(vertices);
  mesh->normals = std::move(normals);
  mesh->colors = std::move(colors);
  mesh->uv = std::move(uv);
  mesh->triangles = std::move(triangles);
  mesh->version = 1;
  return mesh;
}

}  // namespace Engine
