#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "engine/World.h"
#include "scenery/GenerateMeshSimple.h"

using namespace Engine;
using Korvanta::GenerateMeshSimple;

namespace {
Gradient Ramp() { return Gradient({{Color(0, 0, 0), 0}, {Color(1, 0.5f, 0.25f), 1}}, {}); }

TEST(GenerateMeshSimple, CellCountsAndStretchedSteps) {
  // Segments are the whole cells that fit along a side: 20 / 3 gives 6 and 10 / 3 gives 3. A cell
  // size that is zero, negative, NaN or larger than a side gives none, and one side without cells
  // empties the mesh, as in the 4 x 40 case with 0 and 8.
  struct Case {
    Vec3 size;
    float cell;
    int xSegments, zSegments;
  } cases[] = {
      {{20, 1, 20}, 1, 20, 20}, {{20, 1, 20}, 3, 6, 6},   {{20, 1, 10}, 3, 6, 3},
      {{20, 1, 20}, 20, 1, 1},  {{20, 1, 20}, 25, 0, 0},  {{20, 1, 20}, 0, 0, 0},
      {{20, 1, 20}, -1, 0, 0},  {{20, 1, 20}, NAN, 0, 0}, {{4, 1, 40}, 5, 0, 8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.size.x << "x" << c.size.z << " cell " << c.cell);
    MeshDraft d = GenerateMeshSimple::TerrainDraft(c.size, c.cell, {0.5f, 0.5f}, 3, Ramp());
    // Testing xSegments alone is enough here, because no case has zSegments 0 while xSegments is
    // positive.
    const size_t count = c.xSegments > 0 ? 6u * c.xSegments * c.zSegments : 0u;
    EXPECT_EQ(d.name, "Terrain");
    ASSERT_EQ(d.vertices.size(), count);
    EXPECT_EQ(d.triangles.size(), count);
    EXPECT_EQ(d.normals.size(), count);
    EXPECT_EQ(d.colors.size(), count);
    EXPECT_TRUE(d.tangents.empty() && d.uv.empty() && d.uv4.empty());
    if (count == 0) continue;
    // The steps are stretched to fill the tile: six cells over 20 units are 3.33 wide, not 3, so
    // no strip is left bare at the far edge.
    const float xStep = c.size.x / c.xSegments, zStep = c.size.z / c.zSegments;
    // Cell (1, 0) starts 6 slots in; the first cell of the second row 6 * xSegments in.
    if (c.xSegments > 1) {
      EXPECT_FLOAT_EQ(d.vertices[6].x, xStep);
    }
    if (c.zSegments > 1) {
      EXPECT_FLOAT_EQ(d.vertices[6 * c.xSegments].z, zStep);
    }
    // The far corner of the last cell is the far corner of the tile.
    EXPECT_FLOAT_EQ(d.vertices[count - 4].x, c.size.x);
    // Slot count - 4 is slot 2 of the last cell, its P11 corner.
    EXPECT_FLOAT_EQ(d.vertices[count - 4].z, c.size.z);
  }
}

TEST(GenerateMeshSimple, SlotsTrianglesAndNormalsOfOneCell) {
  const Vec3 size(2, 4, 2);
  const Vec2 offset(10.3f, 20.7f);
  MeshDraft d = GenerateMeshSimple::TerrainDraft(size, 1, offset, 3, Ramp());
  ASSERT_EQ(d.vertices.size(), 24u);
  // Takes grid corners, not world positions, and returns the raw noise. Vertices multiply it by
  // the height 4, while the colours below use it unscaled.
  auto h = [&](int x, int z) { return GenerateMeshSimple::GetHeight(x, z, 2, 2, offset, 3); };
  // Cell (1, 1): slots 18..23; corners P00 (1,1), P01 (1,2), P10 (2,1), P11 (2,2).
  const Vec3 p00(1, 4 * h(1, 1), 1), p01(1, 4 * h(1, 2), 2), p10(2, 4 * h(2, 1), 1), p11(2, 4 * h(2, 2), 2);
  // Two triangles split the cell along the P00-P11 diagonal. Those two corners are stored twice so
  // that each triangle can carry its own flat normal.
  const Vec3 want[6] = {p00, p01, p11, p00, p11, p10};
  for (int s = 0; s < 6; ++s) {
    EXPECT_EQ(d.vertices[18 + s], want[s]) << s;
    EXPECT_EQ(d.triangles[18 + s], 18u + s);
  }
  EXPECT_EQ(d.colors[19], Ramp().Evaluate(h(1, 2)));
  EXPECT_EQ(d.colors[23], Ramp().Evaluate(h(2, 1)));
  // The edge order decides the sign. On level ground (0,0,1) x (1,0,1) is (0,1,0), so both
  // products point up.
  const Vec3 nA = glm::normalize(glm::cross(p01 - p00, p11 - p00));
  const Vec3 nB = glm::normalize(glm::cross(p11 - p00, p10 - p00));
  for (int s = 0; s < 3; ++s) EXPECT_EQ(d.normals[18 + s], nA);
  for (int s = 3; s < 6; ++s) EXPECT_EQ(d.normals[18 + s], nB);
  // Every triangle faces up: its upper side is the front.
  for (const Vec3& n : d.normals) EXPECT_GT(n.y, 0);
}

// The builder as the ground was first made: four samples per cell, cells visited X first, each
// slot written where it stands, the finished draft moved. The fast builder must give the same
// ground, bit for bit, or the tiles of a seeded flight would differ between versions.
MeshDraft CellByCell(const Vec3& size, float cellSize, const Vec2& offset, float scale, const Gradient& gradient,
                     const Vec3& origin) {
  const int xs = GenerateMeshSimple::Segments(size.x, cellSize), zs = GenerateMeshSimple::Segments(size.z, cellSize);
  MeshDraft d("Terrain");
  if (xs <= 0 || zs <= 0) return d;
  const size_t count = 6u * xs * zs;
  d.vertices.resize(count), d.triangles.resize(count), d.normals.resize(count), d.colors.resize(count);
  const float xStep = size.x / xs, zStep = size.z / zs;
  auto h = [&](int x, int z) { return GenerateMeshSimple::GetHeight(x, z, xs, zs, offset, scale); };
  for (int x = 0; x < xs; ++x)
    for (int z = 0; z < zs; ++z) {
      const float h00 = h(x, z), h01 = h(x, z + 1), h10 = h(x + 1, z), h11 = h(x + 1, z + 1);
      const float x0 = x * xStep, x1 = (x + 1) * xStep, z0 = z * zStep, z1 = (z + 1) * zStep;
      const Vec3 p00(x0, size.y * h00, z0), p01(x0, size.y * h01, z1), p10(x1, size.y * h10, z0),
          p11(x1, size.y * h11, z1);
      const Vec3 nA = glm::normalize(glm::cross(p01 - p00, p11 - p00));
      const Vec3 nB = glm::normalize(glm::cross(p11 - p00, p10 - p00));
      const size_t base = 6u * (x + z * xs);
      const Vec3 at[6] = {p00, p01, p11, p00, p11, p10};
      const float hs[6] = {h00, h01, h11, h00, h11, h10};
      for (size_t s = 0; s < 6; ++s) {
        d.vertices[base + s] = at[s];
        d.colors[base + s] = gradient.Evaluate(hs[s]);
        d.normals[base + s] = s < 3 ? nA : nB;
        d.triangles[base + s] = static_cast<uint32_t>(base + s);
      }
    }
  if (origin != Vec3(0)) d.Move(origin);
  return d;
}

template <class T>
bool SameBits(const std::vector<T>& a, const std::vector<T>& b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}
}  // namespace

TEST(GenerateMeshSimple, MatchesTheCellByCellBuildBitForBit) {
  const Gradient game({{Color(0.78f, 0.70f, 0.95f), 0.0f},
                       {Color(0.46f, 0.34f, 0.78f), 0.35f},
                       {Color(0.22f, 0.16f, 0.48f), 0.6f},
                       {Color(0.07f, 0.05f, 0.18f), 1.0f}},
                      {{1, 0}});
  struct Case {
    Vec3 size;
    float cell;
    Vec2 offset;
    float scale;
    Vec3 origin;
  } cases[] = {
      {{20, -14, 20}, 2, {17.3f, 201.9f}, 3, {-10, 0, -10}},   // the game's tiles
      {{20, -14, 20}, 2, {254.5f, 255.1f}, 3, {-10, 0, -10}},  // across the wrap of the lattice
      {{20, 1, 20}, 1, {0, 0}, 3, {0, 0, 0}},                  // lattice points: heights of exactly 0.5
      {{20, 0, 20}, 3, {33.1f, 7.9f}, 3, {0, 0, 0}},           // flat, -0 kept where nothing moves it
      {{23, 4, 9}, 1.7f, {-3.2f, -250.6f}, 5.5f, {1, 2, 3}},   // stretched cells, negative offsets
      {{200, 3, 2}, 1, {100.25f, 3}, 40, {-100, 0, -1}},       // more columns than are worked out at once
      {{20, 1, 20}, 1, {3.0e7f, 5}, 3, {0, 0, 0}},             // beyond what the noise can sample
      {{20, 1, 20}, 25, {1, 1}, 3, {0, 0, 0}},                 // no cell fits
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.size.x << "x" << c.size.z << " cell " << c.cell << " offset " << c.offset.x
                                    << "," << c.offset.y);
    const MeshDraft want = CellByCell(c.size, c.cell, c.offset, c.scale, game, c.origin);
    const MeshDraft got = GenerateMeshSimple::TerrainDraft(c.size, c.cell, c.offset, c.scale, game, c.origin);
    EXPECT_TRUE(SameBits(got.vertices, want.vertices));
    EXPECT_TRUE(SameBits(got.normals, want.normals));
    EXPECT_TRUE(SameBits(got.colors, want.colors));
    EXPECT_EQ(got.triangles, want.triangles);
  }
}

TEST(GenerateMeshSimple, FlatTileHasUpNormalsAndColoursStillFollowTheNoise) {
  const Vec2 offset(33.1f, 7.9f);
  MeshDraft flat = GenerateMeshSimple::TerrainDraft({20, 0, 20}, 1, offset, 3, Ramp());
  MeshDraft tall = GenerateMeshSimple::TerrainDraft({20, 5, 20}, 1, offset, 3, Ramp());
  ASSERT_EQ(flat.vertices.size(), 2400u);
  for (size_t i = 0; i < flat.vertices.size(); ++i) {
    EXPECT_EQ(flat.vertices[i].y, 0);
    EXPECT_EQ(flat.normals[i], Vec3(0, 1, 0));
  }
  // Colours come from the raw noise, so the height scale changes the shape only.
  EXPECT_EQ(flat.colors, tall.colors);
  bool varied = false;
  for (const Color& c : flat.colors) varied |= c != flat.colors.front();
  EXPECT_TRUE(varied);
  // Slot 1 of cell (0, 0) is its P01 corner, grid point (0, 1).
  EXPECT_FLOAT_EQ(tall.vertices[1].y, 5 * GenerateMeshSimple::GetHeight(0, 1, 20, 20, offset, 3));
}

TEST(GenerateMeshSimple, NeighboursMeetOnTheirCommonEdge) {
  for (float cell : {1.0f, 3.0f}) {
    // Moving one tile along an axis shifts the noise offset by the noise scale, here 3. Each
    // neighbour then starts at the noise value where the left tile ends.
    const Vec2 a(12.4f, 99.1f), b(a.x + 3, a.y), c(a.x, a.y + 3);
    MeshDraft left = GenerateMeshSimple::TerrainDraft({20, 2, 20}, cell, a, 3, Ramp());
    MeshDraft right = GenerateMeshSimple::TerrainDraft({20, 2, 20}, cell, b, 3, Ramp());
    MeshDraft up = GenerateMeshSimple::TerrainDraft({20, 2, 20}, cell, c, 3, Ramp());
    // One count serves both axes because the tiles are square. With cell size 3, n is 6, and for k
    // = 2 the left slot is 6 * (5 + 12) + 5 = 107 and the right one 6 * 12 = 72.
    const int n = GenerateMeshSimple::Segments(20, cell);
    for (int k = 0; k < n; ++k) {
      SCOPED_TRACE(testing::Message() << "cell " << cell << " k " << k);
      // Left's last column, P10 (slot 5) of cell (n-1, k); right's first column, P00 (slot 0) of (0, k).
      const size_t l = 6u * ((n - 1) + k * n) + 5, r = 6u * (0 + k * n);
      // Compared exactly, with no tolerance, since even a rounding difference between the two
      // heights would open a gap in the ground.
      EXPECT_EQ(left.vertices[l].y, right.vertices[r].y);
      EXPECT_EQ(left.vertices[l].z, right.vertices[r].z);
      EXPECT_EQ(left.colors[l], right.colors[r]);
      // Along Z: the last row's P01 (slot 1) of (k, n-1) against the next tile's P00 of (k, 0).
      const size_t t = 6u * (k + (n - 1) * n) + 1, u = 6u * k;
      EXPECT_EQ(left.vertices[t].y, up.vertices[u].y);
      EXPECT_EQ(left.colors[t], up.colors[u]);
    }
  }
}

TEST(GenerateMeshSimple, GenerateCentresTheTileAndSharesTheMeshWithTheCollider) {
  World world;
  GameObject* tile = world.CreateObject("tile");
  auto* filter = tile->AddComponent<MeshFilter>();
  auto* collider = tile->AddComponent<MeshCollider>();
  auto* gen = tile->AddComponent<GenerateMeshSimple>();
  gen->TerrainSize = {20, 1, 10};
  gen->CellSize = 2;
  gen->NoiseScale = 3;
  gen->Gradient = Ramp();
  // Called directly, with no frame run first, so Generate has to find the mesh filter by itself.
  gen->Generate();
  ASSERT_TRUE(filter->mesh);
  EXPECT_EQ(gen->meshFilter, filter);
  EXPECT_EQ(collider->sharedMesh, filter->mesh);
  EXPECT_EQ(filter->mesh->name, "Terrain");
  ASSERT_EQ(filter->mesh->vertices.size(), 6u * 10 * 5);
  float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
  for (const Vec3& v : filter->mesh->vertices)
    minX = std::min(minX, v.x), maxX = std::max(maxX, v.x), minZ = std::min(minZ, v.z), maxZ = std::max(maxZ, v.z);
  // The mesh is centred on the object: a 20 x 10 tile spans -10..10 and -5..5 instead of starting
  // at the origin.
  EXPECT_FLOAT_EQ(minX, -10);
  EXPECT_FLOAT_EQ(maxX, 10);
  EXPECT_FLOAT_EQ(minZ, -5);
  EXPECT_FLOAT_EQ(maxZ, 5);

  // With a cell larger than the tile the mesh is empty but still named.
  gen->CellSize = 50;
  gen->Generate();
  EXPECT_TRUE(filter->mesh->vertices.empty());
  EXPECT_EQ(filter->mesh->name, "Terrain");
}

TEST(GenerateMeshSimple, ATileMadeOnTheListsOfAGoneOneIsTheSameGround) {
  // A reload frees the tiles and builds new ones over their lists: nothing of the old ground may
  // show through, whether the new tile has the same size or another.
  const Vec2 first(17.3f, 201.9f), second(140.6f, 3.2f);
  const Gradient ramp = Ramp();
  World world;
  auto generate = [&](const Vec3& size, float cell, const Vec2& offset) {
    GameObject* tile = world.CreateObject("tile");
    auto* filter = tile->AddComponent<MeshFilter>();
    auto* gen = tile->AddComponent<GenerateMeshSimple>();
    gen->TerrainSize = size, gen->CellSize = cell, gen->NoiseScale = 3, gen->Gradient = ramp;
    gen->NoiseOffset = offset;
    gen->Generate();
    return std::pair{tile, filter->mesh};
  };
  auto [oldTile, oldMesh] = generate({20, -14, 20}, 2, first);
  const Vec3* oldStorage = oldMesh->vertices.data();
  oldMesh.reset();
  world.Destroy(oldTile);
  world.Step(1.0f / 60);  // the tile goes at the end of the frame, and its mesh with it

  struct Case {
    Vec3 size;
    float cell;
  } cases[] = {{{20, -14, 20}, 2}, {{20, 1, 20}, 1}, {{20, 1, 20}, 5}, {{20, 1, 20}, 50}};
  bool reused = false;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "cell " << c.cell);
    auto [tile, mesh] = generate(c.size, c.cell, second);
    reused |= mesh->vertices.data() == oldStorage;
    MeshDraft want =
        GenerateMeshSimple::TerrainDraft(c.size, c.cell, second, 3, ramp, {-c.size.x / 2, 0, -c.size.z / 2});
    EXPECT_EQ(mesh->name, "Terrain");
    EXPECT_TRUE(SameBits(mesh->vertices, want.vertices));
    EXPECT_TRUE(SameBits(mesh->normals, want.normals));
    EXPECT_TRUE(SameBits(mesh->colors, want.colors));
    EXPECT_EQ(mesh->triangles, want.triangles);
    EXPECT_TRUE(mesh->uv.empty());
    mesh.reset();
    world.Destroy(tile);
    world.Step(1.0f / 60);
  }
  EXPECT_TRUE(reused);
}

TEST(GenerateMeshSimple, AMeshKeptPastItsWorldStaysWhole) {
  std::shared_ptr<Mesh> kept;
  {
    World world;
    GameObject* tile = world.CreateObject("tile");
    auto* filter = tile->AddComponent<MeshFilter>();
    auto* gen = tile->AddComponent<GenerateMeshSimple>();
    gen->TerrainSize = {20, 1, 20}, gen->CellSize = 2, gen->NoiseScale = 3, gen->Gradient = Ramp();
    gen->Generate();
    kept = filter->mesh;
  }
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->vertices.size(), 600u);
  kept.reset();  // its world is gone: the lists are freed, not handed back
}
