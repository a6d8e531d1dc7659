#include "scenery/GenerateMeshSimple.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/GameObject.h"
#include "engine/PerWorld.h"
#include "engine/Physics.h"
#include "engine/geometry/Noise.h"

namespace Korvanta {

using Engine::Color;
using Engine::Vec2;
using Engine::Vec3;

int GenerateMeshSimple::Segments(float length, float cellSize) {
  // Written as a negation so that a cell size that is not a number is rejected along with zero and
  // negatives.
  if (!(cellSize > 0)) return 0;
  const float q = std::floor(length / cellSize);
  if (!(q >= 1.0f)) return 0;  // the cell does not fit, or the size is not a number
  // The limit is compared in floats before the cast, because converting a float too large for an
  // int is undefined.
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

namespace {

// The lists a tile is written into: a draft's, or a mesh's.
struct TileLists {
  std::vector<Vec3>& vertices;
  std::vector<Vec3>& normals;
  std::vector<Color>& colors;
  std::vector<uint32_t>& triangles;
};

// Writes the tile into `out`, each list at its final length. Lists that already have that length
// (a kept tile mesh's) are written over in place, with no allocation and no zero fill first.
void BuildTile(int xSegments, int zSegments, const Vec3& terrainSize, const Vec2& noiseOffset, float noiseScale,
               const Engine::Gradient& gradient, const Vec3& origin, TileLists out) {
  const size_t count = 6u * static_cast<size_t>(xSegments) * static_cast<size_t>(zSegments);
  out.vertices.resize(count);
  out.normals.resize(count);
  out.colors.resize(count);
  out.triangles.resize(count);
  if (count == 0) return;

  const float xStep = terrainSize.x / static_cast<float>(xSegments);
  const float zStep = terrainSize.z / static_cast<float>(zSegments);
  const float y = terrainSize.y;
  // A zero move is skipped: adding it would turn a -0 height into +0.
  const bool moved = origin != Vec3(0);

  // Each grid corner is sampled once and shared by the up to four cells around it: the values of
  // GetHeight at every corner (the same sums in the same order), with the work of each grid line
  // done once. The scratch lists are the thread's own and keep their room from tile to tile.
  thread_local std::vector<float> us, vs, heights;
  thread_local std::vector<Color> shades;
  const int row = xSegments + 1;
  const size_t corners = static_cast<size_t>(row) * static_cast<size_t>(zSegments + 1);
  us.resize(static_cast<size_t>(row));
  vs.resize(static_cast<size_t>(zSegments) + 1);
  heights.resize(corners);
  shades.resize(corners);
  for (int x = 0; x <= xSegments; ++x)
    us[static_cast<size_t>(x)] = noiseOffset.x + (static_cast<float>(x) * noiseScale) / static_cast<float>(xSegments);
  for (int z = 0; z <= zSegments; ++z)
    vs[static_cast<size_t>(z)] = noiseOffset.y + (static_cast<float>(z) * noiseScale) / static_cast<float>(zSegments);
  Engine::Noise::PerlinGrid(us.data(), row, vs.data(), zSegments + 1, heights.data());
  gradient.EvaluateMany(heights.data(), shades.data(), corners);

  // Slots run along X first, so walking the cells row by row writes them in order.
  Vec3* pos = out.vertices.data();
  Vec3* nrm = out.normals.data();
  Color* col = out.colors.data();
  uint32_t* tri = out.triangles.data();
  uint32_t slot = 0;
  for (int z = 0; z < zSegments; ++z) {
    const float z0 = static_cast<float>(z) * zStep, z1 = static_cast<float>(z + 1) * zStep;
    for (int x = 0; x < xSegments; ++x) {
      const size_t i00 = static_cast<size_t>(x) + static_cast<size_t>(z) * static_cast<size_t>(row), i01 = i00 + row,
                   i10 = i00 + 1, i11 = i01 + 1;
      const float h00 = heights[i00], h01 = heights[i01], h10 = heights[i10], h11 = heights[i11];
      const float x0 = static_cast<float>(x) * xStep, x1 = static_cast<float>(x + 1) * xStep;
      const Vec3 p00(x0, y * h00, z0), p01(x0, y * h01, z1), p10(x1, y * h10, z0), p11(x1, y * h11, z1);
      const Vec3 nA = glm::normalize(glm::cross(p01 - p00, p11 - p00));
      const Vec3 nB = glm::normalize(glm::cross(p11 - p00, p10 - p00));
      // Moved after the normals, each point once: the same sums as moving the finished draft.
      const Vec3 q00 = moved ? p00 + origin : p00, q01 = moved ? p01 + origin : p01;
      const Vec3 q10 = moved ? p10 + origin : p10, q11 = moved ? p11 + origin : p11;

      pos[0] = q00, pos[1] = q01, pos[2] = q11, pos[3] = q00, pos[4] = q11, pos[5] = q10;
      col[0] = shades[i00], col[1] = shades[i01], col[2] = shades[i11];
      col[3] = shades[i00], col[4] = shades[i11], col[5] = shades[i10];
      nrm[0] = nA, nrm[1] = nA, nrm[2] = nA, nrm[3] = nB, nrm[4] = nB, nrm[5] = nB;
      for (int s = 0; s < 6; ++s) tri[s] = slot++;
      pos += 6, nrm += 6, col += 6, tri += 6;
    }
  }
}

// The lists of tile meshes that are gone, kept for the next tiles of this world. Every load of
// the scene builds its block of tiles anew (a fresh noise offset, so no mesh can be kept as it
// is), and the lists of the last load's tiles have the same lengths: written over in place,
// they spare the allocator a few hundred large blocks at every restart.
struct KeptLists {
  std::vector<Vec3> vertices, normals;
  std::vector<Color> colors;
  std::vector<uint32_t> triangles;
};
struct TileMeshStore {
  // Apart from the store itself, so that a mesh that outlives its world frees its lists.
  std::shared_ptr<std::vector<KeptLists>> kept = std::make_shared<std::vector<KeptLists>>();
};
const Engine::PerWorld<TileMeshStore> tileMeshes;
// More than any flight keeps alive at once (a block of 81 to 121 tiles and the hidden ones).
constexpr size_t kMaxKeptLists = 512;

// A mesh that hands its lists back to the store when its last user lets go.
std::shared_ptr<Engine::Mesh> TileMesh(Engine::World& world) {
  std::weak_ptr<std::vector<KeptLists>> store = tileMeshes(world).kept;
  auto* mesh = new Engine::Mesh();
  if (auto kept = store.lock(); kept && !kept->empty()) {
    KeptLists& lists = kept->back();
    mesh->vertices = std::move(lists.vertices);
    mesh->normals = std::move(lists.normals);
    mesh->colors = std::move(lists.colors);
    mesh->triangles = std::move(lists.triangles);
    kept->pop_back();
  }
  return std::shared_ptr<Engine::Mesh>(mesh, [store](Engine::Mesh* gone) {
    if (auto kept = store.lock(); kept && kept->size() < kMaxKeptLists)
      kept->push_back(
          {std::move(gone->vertices), std::move(gone->normals), std::move(gone->colors), std::move(gone->triangles)});
    delete gone;
  });
}

}  // namespace

Engine::MeshDraft GenerateMeshSimple::TerrainDraft(const Vec3& terrainSize, float cellSize, const Vec2& noiseOffset,
                                                   float noiseScale, const Engine::Gradient& gradient,
                                                   const Vec3& origin) {
  const int xSegments = Segments(terrainSize.x, cellSize);
  const int zSegments = Segments(terrainSize.z, cellSize);
  Engine::MeshDraft draft("Terrain");
  if (xSegments <= 0 || zSegments <= 0) return draft;
  BuildTile(xSegments, zSegments, terrainSize, noiseOffset, noiseScale, gradient, origin,
            {draft.vertices, draft.normals, draft.colors, draft.triangles});
  return draft;
}

void GenerateMeshSimple::Generate() {
  meshFilter = GetComponent<Engine::MeshFilter>();
  // The same lists as TerrainDraft followed by a move to centre the tile, written straight into
  // the mesh.
  const int xSegments = Segments(TerrainSize.x, CellSize);
  const int zSegments = Segments(TerrainSize.z, CellSize);
  const bool empty = xSegments <= 0 || zSegments <= 0;
  std::shared_ptr<Engine::Mesh> mesh = TileMesh(world());
  mesh->name = "Terrain";
  mesh->version = 1;
  BuildTile(empty ? 0 : xSegments, empty ? 0 : zSegments, TerrainSize, NoiseOffset, NoiseScale, Gradient,
            Vec3(-TerrainSize.x / 2, 0, -TerrainSize.z / 2),
            {mesh->vertices, mesh->normals, mesh->colors, mesh->triangles});
  if (meshFilter) meshFilter->mesh = mesh;
  if (auto* collider = GetComponent<Engine::MeshCollider>()) collider->sharedMesh = mesh;
}

}  // namespace Korvanta
