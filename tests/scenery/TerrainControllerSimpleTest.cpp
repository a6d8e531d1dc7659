#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/GameObject.h"
#include "engine/Rendering.h"
#include "engine/World.h"
#include "scenery/GenerateMeshSimple.h"
#include "scenery/TerrainControllerSimple.h"

using namespace Engine;
using Korvanta::GenerateMeshSimple;
using Korvanta::TerrainControllerSimple;

namespace {

// The function runs for each tile made from the template and gives it the filter, renderer and
// generator that a tile needs to build and draw its mesh.
Prefab GroundTile() {
  return Prefab{"Ground", [](World& w) {
                  GameObject* go = w.CreateObject("Ground");
                  go->AddComponent<MeshFilter>();
                  go->AddComponent<MeshRenderer>();
                  go->AddComponent<GenerateMeshSimple>();
                  return go;
                }};
}

struct Streamer : testing::Test {
  World world{7};
  GameObject* player = nullptr;
  TerrainControllerSimple* terrain = nullptr;

  void SetUp() override {
    World::BuildScope scope(world);
    player = world.CreateObject("Player");
    terrain = world.CreateObject("Terrain")->AddComponent<TerrainControllerSimple>();
    terrain->terrainTilePrefab = GroundTile();
    terrain->cellSize = 5;  // small meshes: these tests count tiles, not vertices
    terrain->gradient = Gradient({{Color(0, 0, 0), 0}, {Color(1, 1, 1), 1}}, {});
    terrain->playerTransform = player;
  }
  void MoveTo(float x, float z) {
    player->transform().SetPosition({x, 0, z});
    world.Step(1.0f / 60);
  }
  // Uses find because operator[] would insert an empty entry and so change the map size that the
  // tests check.
  GameObject* Tile(int i, int j) {
    auto it = terrain->terrainTiles.find(Vec2(i, j));
    return it == terrain->terrainTiles.end() ? nullptr : it->second;
  }
  std::set<std::pair<int, int>> Shown() {
    std::set<std::pair<int, int>> out;
    for (auto& [c, tile] : terrain->terrainTiles)
      if (tile->activeSelf()) out.insert({static_cast<int>(c.x), static_cast<int>(c.y)});
    return out;
  }
  // A radius r gives a side of 2r + 1 tiles: 121 for r = 5 and 9 for r = 1.
  static std::set<std::pair<int, int>> Block(int cx, int cy, int r) {
    std::set<std::pair<int, int>> out;
    for (int i = -r; i <= r; ++i)
      for (int j = -r; j <= r; ++j) out.insert({cx + i, cy + j});
    return out;
  }
};

}  // namespace

TEST_F(Streamer, TileOfAPosition) {
  // Tiles are 20 wide and centred on multiples of 20, with the lower edge included: the index is
  // floor((x + 10) / 20). So 10 gives 1, -10 gives 0 and -10.01 gives -1. Height plays no part.
  struct Case {
    Vec3 p;
    Vec2 tile;
  } cases[] = {
      {{9.99f, 0, 0}, {0, 0}},   {{10, 0, 0}, {1, 0}}, {{-10, 0, 0}, {0, 0}},         {{-10.01f, 0, 0}, {-1, 0}},
      {{0, 500, 29.9f}, {0, 1}}, {{0, 0, 30}, {0, 2}}, {{-30, 0, -30.01f}, {-1, -2}},
  };
  for (const auto& c : cases) EXPECT_EQ(terrain->TileFromPosition(c.p), c.tile) << c.p.x << "," << c.p.z;
  // A tile size of 0 must not make NaN keys, which would never compare equal.
  terrain->terrainSize = {0, 1, 0};
  const Vec2 t = terrain->TileFromPosition({5, 0, 5});
  // NaN differs from itself, so comparing the key with itself fails exactly when a component is
  // NaN.
  EXPECT_EQ(t, t);
}

TEST_F(Streamer, NoiseOffsetWrapsInto0To256) {
  terrain->noiseScale = 3;
  terrain->startOffset = {0.5f, 10};
  // The raw value is the start offset plus the tile index times the noise scale: 0.5 - 3 = -2.5,
  // and adding 256 gives 253.5. The other cases wrap 300.5 to 44.5 and -2 to 254.
  EXPECT_EQ(terrain->NoiseOffset(-1, 0), Vec2(253.5f, 10));    // raw -2.5
  EXPECT_EQ(terrain->NoiseOffset(100, -4), Vec2(44.5f, 254));  // raw 300.5 and -2
  EXPECT_EQ(terrain->NoiseOffset(2, 1), Vec2(6.5f, 13));
}

TEST(TerrainNames, TrimEnd) {
  // Only one whole suffix is cut: a doubled one loses its last copy, a partial match stays, and an
  // empty suffix changes nothing.
  struct Case {
    const char* str;
    const char* end;
    const char* want;
  } cases[] = {{"Ground(Clone)", "(Clone)", "Ground"},     {"Ground", "(Clone)", "Ground"}, {"(Clone)", "(Clone)", ""},
               {"A(Clone)(Clone)", "(Clone)", "A(Clone)"}, {"lone)", "(Clone)", "lone)"},   {"Ground", "", "Ground"}};
  for (const auto& c : cases) EXPECT_EQ(TerrainControllerSimple::TrimEnd(c.str, c.end), c.want) << c.str;
}

TEST_F(Streamer, CreatedTileIsNamedPlacedAndBuiltFromItsOffset) {
  // The first frame settles startOffset, on which the noise offset compared below depends.
  world.Step(1.0f / 60);
  GameObject* tile = terrain->CreateTile(3, -2);
  ASSERT_NE(tile, nullptr);
  EXPECT_EQ(tile->name(), "Ground [3 , -2]");
  // The tile index times the tile size of 20: 3 gives 60 and -2 gives -40.
  EXPECT_EQ(tile->transform().position(), Vec3(60, 1, -40));
  EXPECT_EQ(Tile(3, -2), tile);
  auto* gen = tile->GetComponent<GenerateMeshSimple>();
  EXPECT_EQ(gen->NoiseOffset, terrain->NoiseOffset(3, -2));
  EXPECT_EQ(gen->TerrainSize, terrain->terrainSize);
  EXPECT_EQ(gen->CellSize, 5);
  ASSERT_TRUE(tile->GetComponent<MeshFilter>()->mesh);
  // A side of 20 with cell size 5 has four cells, and each cell has six vertices.
  EXPECT_EQ(tile->GetComponent<MeshFilter>()->mesh->vertices.size(), 6u * 4 * 4);
}

TEST_F(Streamer, FirstFrameBuildsTheBlockAndAStillPlayerBuildsNothingMore) {
  world.Step(1.0f / 60);
  EXPECT_GE(terrain->startOffset.x, 0);
  EXPECT_LE(terrain->startOffset.x, 256);
  EXPECT_EQ(terrain->tilesCreated(), 121u);
  EXPECT_EQ(Shown(), Block(0, 0, 5));
  EXPECT_EQ(Tile(-5, 5)->name(), "Ground [-5 , 5]");
  // These positions all stay between -10 and 10 on both axes, so the player never leaves tile (0,
  // 0).
  for (float x : {1.0f, 9.0f, -9.9f, 3.0f}) MoveTo(x, x / 2);
  EXPECT_EQ(terrain->tilesCreated(), 121u);
  EXPECT_EQ(terrain->terrainTiles.size(), 121u);
}

TEST_F(Streamer, OneTileAlongXBuildsAColumnHidesOneAndComingBackBuildsNothing) {
  world.Step(1.0f / 60);
  // Holding the shared pointers keeps the meshes alive, so a rebuilt mesh cannot land at an old
  // address and pass the pointer comparison.
  std::map<std::pair<int, int>, std::shared_ptr<Mesh>> meshes;
  for (auto& [c, tile] : terrain->terrainTiles)
    meshes[{static_cast<int>(c.x), static_cast<int>(c.y)}] = tile->GetComponent<MeshFilter>()->mesh;

  MoveTo(20, 0);
  EXPECT_EQ(terrain->tilesCreated(), 132u);  // the new column of 11
  EXPECT_EQ(Shown(), Block(1, 0, 5));
  for (int j = -5; j <= 5; ++j) {
    ASSERT_NE(Tile(-5, j), nullptr);
    EXPECT_FALSE(Tile(-5, j)->activeSelf());  // the column that fell out of range
  }
  EXPECT_EQ(terrain->hiddenTileCount(), 11u);
  for (auto& [c, mesh] : meshes)  // the other 110 are the same tiles with the same meshes
    EXPECT_EQ(Tile(c.first, c.second)->GetComponent<MeshFilter>()->mesh, mesh);

  // Column -5 is shown again from the map and column 6 is hidden in its turn, so the build count
  // must not move.
  MoveTo(0, 0);
  EXPECT_EQ(terrain->tilesCreated(), 132u);  // nothing built on the way back
  EXPECT_EQ(Shown(), Block(0, 0, 5));
  for (auto& [c, mesh] : meshes) EXPECT_EQ(Tile(c.first, c.second)->GetComponent<MeshFilter>()->mesh, mesh);
  for (int j = -5; j <= 5; ++j) EXPECT_FALSE(Tile(6, j)->activeSelf());
}

TEST_F(Streamer, TrackedObjectsGetThreeByThreeBlocks) {
  GameObject* far = world.CreateObject("Far");
  GameObject* near = world.CreateObject("Near");
  far->transform().SetPosition({400, 0, 0});
  near->transform().SetPosition({5, 0, 5});  // on the player's tile: the player's block
  terrain->gameTransforms = {far, near};
  world.Step(1.0f / 60);
  auto want = Block(0, 0, 5);
  // Position 400 is tile 20, so this block covers columns 19 to 21 and adds 9 tiles to the
  // player's 121.
  for (auto t : Block(20, 0, 1)) want.insert(t);
  EXPECT_EQ(Shown(), want);
  EXPECT_EQ(terrain->tilesCreated(), 130u);

  // One tile further the block covers columns 20 to 22: three new tiles for column 22, while
  // column 19 is hidden.
  far->transform().SetPosition({420, 0, 0});
  world.Step(1.0f / 60);
  EXPECT_EQ(terrain->tilesCreated(), 133u);
  EXPECT_FALSE(Tile(19, 0)->activeSelf());

  // The gameTransforms list is not edited here, so the controller itself has to cope with an entry
  // whose object is gone.
  world.Destroy(far);  // a tracked object that goes away drops its block
  world.Step(1.0f / 60);
  world.Step(1.0f / 60);
  EXPECT_EQ(Shown(), Block(0, 0, 5));
}

TEST_F(Streamer, FarHiddenTilesAreFreedAndRebuiltAsTheSameGround) {
  terrain->hiddenTilesToKeep = 22;  // two columns
  world.Step(1.0f / 60);
  // Keeps the old mesh alive after its tile is freed, both for comparing the contents later and so
  // that the new mesh cannot reuse its address.
  const std::shared_ptr<Mesh> before = Tile(-5, 2)->GetComponent<MeshFilter>()->mesh;

  // Six steps leave six columns of 11 behind, 66 tiles in all, of which 44 have to be freed to
  // respect the limit.
  for (int step = 1; step <= 6; ++step) {
    MoveTo(20.0f * step, 0);
    EXPECT_LE(terrain->hiddenTileCount(), 22u);
    EXPECT_LE(terrain->terrainTiles.size(), 121u + 22u);
  }
  world.Step(1.0f / 60);  // the freed tiles are gone at the end of their frame
  EXPECT_EQ(Tile(-5, 2), nullptr);
  // The two extra objects are the player and the object that holds the controller.
  EXPECT_EQ(world.ObjectCount(), 2u + 121u + 22u);

  // Coming back to a recently hidden column builds nothing...
  const uint64_t built = terrain->tilesCreated();
  // From tile 6 back to tile 5 the block needs column 0 again, the one hidden last and still kept.
  MoveTo(100, 0);
  EXPECT_EQ(terrain->tilesCreated(), built);
  // ...coming back to a freed one rebuilds it, with the same ground.
  MoveTo(0, 0);
  ASSERT_NE(Tile(-5, 2), nullptr);
  EXPECT_TRUE(Tile(-5, 2)->activeSelf());
  const std::shared_ptr<Mesh> after = Tile(-5, 2)->GetComponent<MeshFilter>()->mesh;
  ASSERT_NE(after, before);
  // The contents match because a tile's noise offset depends only on its index and on startOffset,
  // which has not changed since the first build.
  EXPECT_EQ(after->vertices, before->vertices);
  EXPECT_EQ(after->colors, before->colors);
  EXPECT_EQ(after->normals, before->normals);
  EXPECT_EQ(Tile(-5, 2)->name(), "Ground [-5 , 2]");
}

TEST_F(Streamer, NegativeLimitKeepsEveryTile) {
  // A negative value turns the limit off, so all four columns left behind, 44 tiles, remain.
  terrain->hiddenTilesToKeep = -1;
  world.Step(1.0f / 60);
  for (int step = 1; step <= 4; ++step) MoveTo(20.0f * step, 0);
  EXPECT_EQ(terrain->terrainTiles.size(), 121u + 44u);
  EXPECT_EQ(terrain->hiddenTileCount(), 44u);
}

TEST_F(Streamer, DestroyTerrainForgetsEverythingAndTheNextFrameRebuilds) {
  world.Step(1.0f / 60);
  terrain->DestroyTerrain();
  EXPECT_TRUE(terrain->terrainTiles.empty());
  // The remembered centres have to be cleared along with the tiles; otherwise a player standing
  // still would look like no change and nothing would be rebuilt.
  EXPECT_FALSE(terrain->previousCenterTiles.has_value());
  world.Step(1.0f / 60);
  // The counter is not reset by DestroyTerrain, so it shows both builds: 121 + 121.
  EXPECT_EQ(terrain->tilesCreated(), 242u);
  EXPECT_EQ(Shown(), Block(0, 0, 5));
  // Destroyed tiles are removed only at the end of a frame, so another one runs before the objects
  // are counted.
  world.Step(1.0f / 60);
  EXPECT_EQ(world.ObjectCount(), 2u + 121u);
}

TEST_F(Streamer, NoPlayerOrNoTemplateBuildsNothing) {
  terrain->playerTransform = {};
  world.StepFrames(2, 1.0f / 60);
  EXPECT_EQ(terrain->tilesCreated(), 0u);
  terrain->playerTransform = player;
  // The player is back, so now only the empty template stops the build. No entries without a tile
  // may be left in the map.
  terrain->terrainTilePrefab = {};
  world.Step(1.0f / 60);
  EXPECT_TRUE(terrain->terrainTiles.empty());
}
