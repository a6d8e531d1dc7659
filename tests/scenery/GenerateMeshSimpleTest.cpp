#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "engine/World.h"
#include "scenery/GenerateMeshSimple.h"

using namespace Engine;
using Korvanta::GenerateMeshSimple;

namespace {
Gradient Ramp() { return Gradient({{Color(0, 0, 0), 0}, {Color(1, 0.5f, 0.25f), 1}}, {}); }
}  // namespace

TEST(GenerateMeshSimple, CellCountsAndStretchedSteps) {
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
    const size_t count = c.xSegments > 0 ? 6u * c.xSegments * c.zSegments : 0u;
    EXPECT_EQ(d.name, "Terrain");
    ASSERT_EQ(d.vertices.size(), count);
    EXPECT_EQ(d.triangles.size(), count);
    EXPECT_EQ(d.normals.size(), count);
    EXPECT_EQ(d.colors.size(), count);
    EXPECT_TRUE(d.tangents.empty() && d.uv.empty() && d.uv4.empty());
    if (count == 0) continue;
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
    EXPECT_FLOAT_EQ(d.vertices[count - 4].z, c.size.z);
  }
}

TEST(GenerateMeshSimple, SlotsTrianglesAndNormalsOfOneCell) {
  const Vec3 size(2, 4, 2);
  const Vec2 offset(10.3f, 20.7f);
  MeshDraft d = GenerateMeshSimple::TerrainDraft(size, 1, offset, 3, Ramp());
  ASSERT_EQ(d.vertices.size(), 24u);
  auto h = [&](int x, int z) { return GenerateMeshSimple::GetHeight(x, z, 2, 2, offset, 3); };
  // Cell (1, 1): slots 18..23; corners P00 (1,1), P01 (1,2), P10 (2,1), P11 (2,2).
  const Vec3 p00(1, 4 * h(1, 1), 1), p01(1, 4 * h(1, 2), 2), p10(2, 4 * h(2, 1), 1), p11(2, 4 * h(2, 2), 2);
  const Vec3 want[6] = {p00, p01, p11, p00, p11, p10};
  for (int s = 0; s < 6; ++s) {
    EXPECT_EQ(d.vertices[18 + s], want[s]) << s;
    EXPECT_EQ(d.triangles[18 + s], 18u + s);
  }
  EXPECT_EQ(d.colors[19], Ramp().Evaluate(h(1, 2)));
  EXPECT_EQ(d.colors[23], Ramp().Evaluate(h(2, 1)));
  const Vec3 nA = glm::normalize(glm::cross(p01 - p00, p11 - p00));
  const Vec3 nB = glm::normalize(glm::cross(p11 - p00, p10 - p00));
  for (int s = 0; s < 3; ++s) EXPECT_EQ(d.normals[18 + s], nA);
  for (int s = 3; s < 6; ++s) EXPECT_EQ(d.normals[18 + s], nB);
  // Every triangle faces up: its upper side is the front.
  for (const Vec3& n : d.normals) EXPECT_GT(n.y, 0);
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
  EXPECT_FLOAT_EQ(tall.vertices[1].y, 5 * GenerateMeshSimple::GetHeight(0, 1, 20, 20, offset, 3));
}

TEST(GenerateMeshSimple, NeighboursMeetOnTheirCommonEdge) {
  for (float cell : {1.0f, 3.0f}) {
    const Vec2 a(12.4f, 99.1f), b(a.x + 3, a.y), c(a.x, a.y + 3);
    MeshDraft left = GenerateMeshSimple::TerrainDraft({20, 2, 20}, cell, a, 3, Ramp());
    MeshDraft right = GenerateMeshSimple::TerrainDraft({20, 2, 20}, cell, b, 3, Ramp());
    MeshDraft up = GenerateMeshSimple::TerrainDraft({20, 2, 20}, cell, c, 3, Ramp());
    const int n = GenerateMeshSimple::Segments(20, cell);
    for (int k = 0; k < n; ++k) {
      SCOPED_TRACE(testing::Message() << "cell " << cell << " k " << k);
      // Left's last column, P10 (slot 5) of cell (n-1, k); right's first column, P00 (slot 0) of (0, k).
      const size_t l = 6u * ((n - 1) + k * n) + 5, r = 6u * (0 + k * n);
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
  gen->Generate();
  ASSERT_TRUE(filter->mesh);
  EXPECT_EQ(gen->meshFilter, filter);
  EXPECT_EQ(collider->sharedMesh, filter->mesh);
  EXPECT_EQ(filter->mesh->name, "Terrain");
  ASSERT_EQ(filter->mesh->vertices.size(), 6u * 10 * 5);
  float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
  for (const Vec3& v : filter->mesh->vertices)
    minX = std::min(minX, v.x), maxX = std::max(maxX, v.x), minZ = std::min(minZ, v.z), maxZ = std::max(maxZ, v.z);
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
