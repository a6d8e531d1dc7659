#pragma once
// The intermediate form of a mesh that builders fill before it becomes a renderable mesh: a name
// and parallel per-vertex lists, plus the triangle indices (three per triangle).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Rendering.h"

namespace Engine {

struct MeshDraft {
  std::string name;
  std::vector<Vec3> vertices;
  std::vector<uint32_t> triangles;
  std::vector<Vec3> normals;
  std::vector<Color> colors;
  // Kept for builders that need them; the terrain leaves them empty. Only the first set of
  // texture coordinates reaches the mesh: the renderer draws no tangents or further sets.
  std::vector<Vec4> tangents;
  std::vector<Vec2> uv, uv2, uv3, uv4;

  MeshDraft() = default;
  explicit MeshDraft(std::string draftName) : name(std::move(draftName)) {}

  // Adds `offset` to every vertex position.
  void Move(const Vec3& offset);
  // A renderable mesh with this draft's name, vertices, triangle list, normals, colours and uv.
  [[nodiscard]] std::shared_ptr<Mesh> ToMesh() const&;
  // The same, moving the lists out of the draft instead of copying them.
  [[nodiscard]] std::shared_ptr<Mesh> ToMesh() &&;
};

}  // namespace Engine
