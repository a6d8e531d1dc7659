#pragma once
// The mesh of one square tile of low-poly ground: a grid of cells whose corner heights come from
// 2D noise, drawn as flat-shaded triangles coloured by a gradient sampled at the raw noise
// value. The tile streamer sets the properties and calls Generate once per tile.

#include <memory>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Rendering.h"
#include "engine/geometry/Gradient.h"
#include "engine/geometry/MeshDraft.h"

namespace Korvanta {

class GenerateMeshSimple : public Engine::Component {
 public:
  Engine::Vec3 TerrainSize{0, 0, 0};  // X width, Y height of a noise value of 1, Z depth
  float CellSize = 0;                 // wished edge of a cell; cells stretch to fill the tile
  float NoiseScale = 0;               // noise-plane units across the tile, in X and in Z
  Engine::Gradient Gradient;
  Engine::Vec2 NoiseOffset{0, 0};  // noise point under the tile's corner of lowest X and Z
  Engine::MeshFilter* meshFilter = nullptr;

  // A grid finer than this many cells a side is coarsened to it: a mistyped cell size must not
  // ask for gigabytes of vertices.
  static constexpr int kMaxSegments = 1024;

  // Builds the mesh from the present properties, centred on the object, and shows it (and
  // hands it to a mesh collider on the object, if there is one).
  void Generate();

  // The pure builder: corners from (0, 0) to the tile's size, then moved by `origin` (the
  // normals are taken before); six vertices per cell, no vertex shared, so every triangle has
  // its own flat normal. Zero cells give an empty draft.
  [[nodiscard]] static Engine::MeshDraft TerrainDraft(const Engine::Vec3& terrainSize, float cellSize,
                                                      const Engine::Vec2& noiseOffset, float noiseScale,
                                                      const Engine::Gradient& gradient,
                                                      const Engine::Vec3& origin = Engine::Vec3(0));
  // The noise at grid corner (x, z); a tile spans `noiseScale` noise units whatever its cell
  // count, so the last corner of a tile meets the first corner of the next.
  [[nodiscard]] static float GetHeight(int x, int z, int xSegments, int zSegments, const Engine::Vec2& noiseOffset,
                                       float noiseScale);
  // Cells along one side for a length and a wished cell size (0 when the cell does not fit).
  [[nodiscard]] static int Segments(float length, float cellSize);
};

}  // namespace Korvanta
