#pragma once
// Meshes prepared for drawing, kept from frame to frame while the mesh is unchanged: vertices in
// the draw format (flat normals made when the mesh has none), indices and a bounding sphere.
// Large meshes (terrain) also get buffers of their own on the GPU; small ones are merged into
// the frame's stream.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/Rendering.h"
#include "engine/render/DrawList.h"

namespace Engine::Gfx {

struct CachedMesh {
  std::weak_ptr<Mesh> source;
  uint64_t version = 0;
  size_t sourceVertices = 0, sourceTriangles = 0;
  std::vector<Vertex> vertices;  // local space, vertex colours (white without)
  std::vector<uint32_t> indices;
  Vec3 center{0, 0, 0};
  float radius = 0;
  bool large = false;
  // GPU side, owned by the GL renderer (which fills it while drawing).
  mutable uint32_t vbo = 0, ibo = 0, vao = 0;
  mutable bool uploaded = false;
  int64_t lastUsed = 0;
};

class MeshCache {
 public:
  static constexpr size_t kLargeVertices = 1500;
  // The prepared form of `mesh`, rebuilt when the mesh changed.
  const CachedMesh* Get(const std::shared_ptr<Mesh>& mesh, int64_t frame);
  // Drops entries whose mesh is gone or unused for a while; calls `release` on each first so
  // that the GL side can free its buffers.
  template <class F>
  void Sweep(int64_t frame, F&& release) {
    for (auto it = entries_.begin(); it != entries_.end();) {
      if (it->second->source.expired() || frame - it->second->lastUsed > 120) {
        release(*it->second);
        it = entries_.erase(it);
      } else {
        ++it;
      }
    }
  }
  [[nodiscard]] size_t size() const { return entries_.size(); }
  static void Prepare(const Mesh& mesh, CachedMesh& out);

 private:
  std::unordered_map<const Mesh*, std::unique_ptr<CachedMesh>> entries_;
};

}  // namespace Engine::Gfx
