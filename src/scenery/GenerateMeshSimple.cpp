#include "scenery/GenerateMeshSimple.h"

#include <cmath>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "engine/geometry/Noise.h"

namespace Korvanta {

using Engine::Color;
using Engine::Vec2;
using Engine::Vec3;

int GenerateMeshSimple::Segments(float length, float cellSize) {
  if (!(cellSize > 0)) return 0;
  const float q = std::floor(length / cellSize);
  if (!(q >= 1.0f)) return 0;  // the cell does not fit, or the size is not a number
  return q > static_cast<float>(kMaxSegments) ? kMaxSegments : static_cast<int>(q);
}

float GenerateMeshSimple::GetHeight(int x, int z, int xSegments, int zSegments, const Vec2& noiseOffset,
                                    float noiseScale) {
  // Kept in this order, in floats: neighbouring tiles must reach bit-equal points on their
  // common edge.
  const float u = noiseOffset.x + (static_cast<float>(x) * noiseScale) / static_cast<float>(xSegments);
  const float v = noiseOffset.y + (static_cast<float>(z) * noiseScale) / static_cast<float>(zSegments);
  return Engine::Noise::Perlin(u, v);
}

Engine::MeshDraft GenerateMeshSimple::TerrainDraft(const Vec3& terrainSize, float cellSize, const Vec2& noiseOffset,
                                                   float noiseScale, const Engine::Gradient& gradient,
                                                   const Vec3& origin) {
  const int xSegments = Segments(terrainSize.x, cellSize);
  const int zSegments = Segments(terrainSize.z, cellSize);
  Engine::MeshDraft draft("Terrain");
  const size_t count = 6u * static_cast<size_t>(xSegments) * static_cast<size_t>(zSegments);
  if (xSegments <= 0 || zSegments <= 0) return draft;
  // Every element is written below.
  draft.vertices.resize(count);
  draft.triangles.resize(count);
  draft.normals.resize(count);
  draft.colors.resize(count);

  const float xStep = terrainSize.x / static_cast<float>(xSegments);
  const float zStep = terrainSize.z / static_cast<float>(zSegments);
  const float y = terrainSize.y;
  // A zero move is skipped: adding it would turn a -0 height into +0.
  const bool moved = origin != Vec3(0);

  // Each grid corner is sampled once and shared by the up to four cells around it: the same
  // GetHeight per corner, a quarter of the noise and gradient work.
  const int row = xSegments + 1;
  std::vector<float> heights(static_cast<size_t>(row) * static_cast<size_t>(zSegments + 1));
  std::vector<Color> shades(heights.size());
  for (int z = 0; z <= zSegments; ++z)
    for (int x = 0; x <= xSegments; ++x) {
      const size_t i = static_cast<size_t>(x) + static_cast<size_t>(z) * static_cast<size_t>(row);
      heights[i] = GetHeight(x, z, xSegments, zSegments, noiseOffset, noiseScale);
      shades[i] = gradient.Evaluate(heights[i]);
    }

  Vec3* pos = draft.vertices.data();
  Vec3* nrm = draft.normals.data();
  Color* col = draft.colors.data();
  uint32_t* tri = draft.triangles.data();
  for (int x = 0; x < xSegments; ++x) {
    for (int z = 0; z < zSegments; ++z) {
      const size_t i00 = static_cast<size_t>(x) + static_cast<size_t>(z) * static_cast<size_t>(row), i01 = i00 + row,
                   i10 = i00 + 1, i11 = i01 + 1;
      const float h00 = heights[i00], h01 = heights[i01], h10 = heights[i10], h11 = heights[i11];
      const float x0 = static_cast<float>(x) * xStep, x1 = static_cast<float>(x + 1) * xStep;
      const float z0 = static_cast<float>(z) * zStep, z1 = static_cast<float>(z + 1) * zStep;
      const Vec3 p00(x0, y * h00, z0), p01(x0, y * h01, z1), p10(x1, y * h10, z0), p11(x1, y * h11, z1);
      const Vec3 nA = glm::normalize(glm::cross(p01 - p00, p11 - p00));
      const Vec3 nB = glm::normalize(glm::cross(p11 - p00, p10 - p00));
      // Moved after the normals, each point once: the same sums as moving the finished draft.
      const Vec3 q00 = moved ? p00 + origin : p00, q01 = moved ? p01 + origin : p01;
      const Vec3 q10 = moved ? p10 + origin : p10, q11 = moved ? p11 + origin : p11;

      const size_t base = 6u * static_cast<size_t>(x + z * xSegments);
      pos[base + 0] = q00, col[base + 0] = shades[i00], nrm[base + 0] = nA;
      pos[base + 1] = q01, col[base + 1] = shades[i01], nrm[base + 1] = nA;
      pos[base + 2] = q11, col[base + 2] = shades[i11], nrm[base + 2] = nA;
      pos[base + 3] = q00, col[base + 3] = shades[i00], nrm[base + 3] = nB;
      pos[base + 4] = q11, col[base + 4] = shades[i11], nrm[base + 4] = nB;
      pos[base + 5] = q10, col[base + 5] = shades[i10], nrm[base + 5] = nB;
      for (size_t s = 0; s < 6; ++s) tri[base + s] = static_cast<uint32_t>(base + s);
    }
  }
  return draft;
}

void GenerateMeshSimple::Generate() {
  meshFilter = GetComponent<Engine::MeshFilter>();
  Engine::MeshDraft draft = TerrainDraft(TerrainSize, CellSize, NoiseOffset, NoiseScale, Gradient,
                                         Vec3(-TerrainSize.x / 2, 0, -TerrainSize.z / 2));
  std::shared_ptr<Engine::Mesh> mesh = std::move(draft).ToMesh();
  if (meshFilter) meshFilter->mesh = mesh;
  if (auto* collider = GetComponent<Engine::MeshCollider>()) collider->sharedMesh = mesh;
}

}  // namespace Korvanta
