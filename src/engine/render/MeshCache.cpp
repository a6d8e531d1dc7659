#include "engine/render/MeshCache.h"

#include <algorithm>
#include <cmath>

namespace Engine::Gfx {

const CachedMesh* MeshCache::Get(const std::shared_ptr<Mesh>& mesh, int64_t frame) {
  if (!mesh) return nullptr;
  auto& slot = entries_[mesh.get()];
  // A new mesh at the address of a freed one must not reuse the old entry.
  bool stale = !slot || slot->source.lock() != mesh || slot->version != mesh->version ||
               slot->sourceVertices != mesh->vertices.size() || slot->sourceTriangles != mesh->triangles.size();
  if (stale) {
    auto fresh = std::make_unique<CachedMesh>();
    if (slot) {  // keep the GPU objects; the renderer refills them
      fresh->vbo = slot->vbo;
      fresh->ibo = slot->ibo;
      fresh->vao = slot->vao;
    }
    fresh->source = mesh;
    fresh->version = mesh->version;
    Prepare(*mesh, *fresh);
    slot = std::move(fresh);
  }
  slot->lastUsed = frame;
  return slot->vertices.empty() ? nullptr : slot.get();
}

void MeshCache::Prepare(const Mesh& mesh, CachedMesh& out) {
  out.sourceVertices = mesh.vertices.size();
  out.sourceTriangles = mesh.triangles.size();
  out.vertices.clear();
  out.indices.clear();
  const size_t n = mesh.vertices.size();
  const bool hasNormals = mesh.normals.size() == n;
  const bool hasColors = mesh.colors.size() == n;
  const bool hasUv = mesh.uv.size() == n;
  auto make = [&](uint32_t i, const Vec3& normal) {
    const Vec3& p = mesh.vertices[i];
    Vec2 uv = hasUv ? mesh.uv[i] : Vec2(p.x + 0.5f, p.y + 0.5f);
    uint8_t c[4] = {255, 255, 255, 255};
    if (hasColors) ToBytes(mesh.colors[i], c);
    return Vertex{p.x, p.y, p.z, normal.x, normal.y, normal.z, uv.x, uv.y, c[0], c[1], c[2], c[3]};
  };
  // Triangles that name vertices out of range are dropped rather than read past the end.
  auto valid = [&](size_t t) {
    return mesh.triangles[t] < n && mesh.triangles[t + 1] < n && mesh.triangles[t + 2] < n;
  };
  if (hasNormals) {
    out.vertices.reserve(n);
    for (uint32_t i = 0; i < n; ++i) out.vertices.push_back(make(i, mesh.normals[i]));
    for (size_t t = 0; t + 2 < mesh.triangles.size(); t += 3)
      if (valid(t)) out.indices.insert(out.indices.end(), mesh.triangles.begin() + t, mesh.triangles.begin() + t + 3);
  } else {
    // Flat shading: every triangle gets its own three vertices with the face normal.
    out.vertices.reserve(mesh.triangles.size());
    for (size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
      if (!valid(t)) continue;
      uint32_t a = mesh.triangles[t], b = mesh.triangles[t + 1], c = mesh.triangles[t + 2];
      Vec3 nrm = glm::cross(mesh.vertices[b] - mesh.vertices[a], mesh.vertices[c] - mesh.vertices[a]);
      float len = glm::length(nrm);
      nrm = len > 1e-12f ? nrm / len : Vec3(0, 0, -1);
      for (uint32_t k : {a, b, c}) {
        out.indices.push_back(static_cast<uint32_t>(out.vertices.size()));
        out.vertices.push_back(make(k, nrm));
      }
    }
  }
  if (out.vertices.empty()) return;
  Vec3 lo(out.vertices[0].x, out.vertices[0].y, out.vertices[0].z), hi = lo;
  for (auto& v : out.vertices) {
    lo = glm::min(lo, Vec3(v.x, v.y, v.z));
    hi = glm::max(hi, Vec3(v.x, v.y, v.z));
  }
  out.center = (lo + hi) * 0.5f;
  float r2 = 0;
  for (auto& v : out.vertices) {
    Vec3 d = Vec3(v.x, v.y, v.z) - out.center;
    r2 = std::max(r2, glm::dot(d, d));
  }
  out.radius = std::sqrt(r2);
  out.large = out.vertices.size() > kLargeVertices;
  out.uploaded = false;
}

}  // namespace Engine::Gfx
