// Costs of the scenery: one default ground tile, our noise against libnoise's Perlin module on
// the same points, the terrain streamer in a frame where no tracked tile changes, and one frame
// of the default starfield.

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/GameObject.h"
#include "engine/Rendering.h"
#include "engine/World.h"
#include "engine/geometry/Gradient.h"
#include "engine/geometry/Noise.h"
#include "scenery/GenerateMeshSimple.h"
#include "scenery/InfinteStarfield.h"
#include "scenery/TerrainControllerSimple.h"

#ifdef KRV_HAVE_LIBNOISE
#include <noise.h>
#endif

using namespace Engine;
using Korvanta::GenerateMeshSimple;

namespace {

Gradient Dusk() {
  return Gradient({{Color(0.78f, 0.70f, 0.95f), 0.0f},
                   {Color(0.46f, 0.34f, 0.78f), 0.35f},
                   {Color(0.22f, 0.16f, 0.48f), 0.6f},
                   {Color(0.07f, 0.05f, 0.18f), 1.0f}},
                  {{1, 0}});
}

Prefab Ground() {
  return Prefab{"Ground", [](World& w) {
                  GameObject* go = w.CreateObject("Ground");
                  go->AddComponent<MeshFilter>();
                  go->AddComponent<MeshRenderer>();
                  go->AddComponent<GenerateMeshSimple>();
                  return go;
                }};
}

// One tile with the streamer's defaults: 20 x 20 units, cell 1, 400 cells, 2,400 vertices,
// built and handed to its mesh holder as the streamer does.
void BM_TileBuild(benchmark::State& state) {
  World world;
  GameObject* tile = world.CreateObject("Ground");
  tile->AddComponent<MeshFilter>();
  auto* gen = tile->AddComponent<GenerateMeshSimple>();
  gen->TerrainSize = {20, 1, 20};
  gen->CellSize = 1;
  gen->NoiseScale = 3;
  gen->Gradient = Dusk();
  float x = 17.25f;
  for (auto _ : state) {
    gen->NoiseOffset = {x, 93.5f};
    gen->Generate();
    benchmark::DoNotOptimize(gen->meshFilter->mesh->vertices.data());
    x += 3;
    if (x > 250) x = 17.25f;
  }
  state.counters["vertices"] = static_cast<double>(gen->meshFilter->mesh->vertices.size());
}
BENCHMARK(BM_TileBuild)->Unit(benchmark::kMicrosecond);

// The grid of points a tile's heights come from: steps of 3/20 noise units, 256 x 256 points.
constexpr int kGrid = 256;
constexpr float kStep = 3.0f / 20.0f;

void BM_Noise2D_Ours(benchmark::State& state) {
  for (auto _ : state) {
    float sum = 0;
    for (int j = 0; j < kGrid; ++j) {
      const float y = 41.3f + static_cast<float>(j) * kStep;
      for (int i = 0; i < kGrid; ++i) sum += Noise::Perlin(17.7f + static_cast<float>(i) * kStep, y);
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kGrid * kGrid);
}
BENCHMARK(BM_Noise2D_Ours)->Unit(benchmark::kMicrosecond);

#ifdef KRV_HAVE_LIBNOISE
// libnoise's Perlin module with one octave, sampled at z = 0 on the same points.
void BM_Noise2D_Libnoise(benchmark::State& state) {
  noise::module::Perlin perlin;
  perlin.SetOctaveCount(1);
  for (auto _ : state) {
    double sum = 0;
    for (int j = 0; j < kGrid; ++j) {
      const double y = 41.3f + static_cast<float>(j) * kStep;
      for (int i = 0; i < kGrid; ++i) sum += perlin.GetValue(17.7f + static_cast<float>(i) * kStep, y, 0.0);
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kGrid * kGrid);
}
BENCHMARK(BM_Noise2D_Libnoise)->Unit(benchmark::kMicrosecond);
#endif

// The streamer's per-frame work while the player stays on its tile: the default block of
// 121 tiles is built once, then each frame the player moves on a little within its tile.
void BM_StreamingSteadyFrame(benchmark::State& state) {
  World world;
  GameObject* rig = world.CreateObject("PlayerController");
  auto* terrain = world.CreateObject("Terrain")->AddComponent<Korvanta::TerrainControllerSimple>();
  terrain->terrainTilePrefab = Ground();
  terrain->gradient = Dusk();
  terrain->playerTransform = rig;
  world.Step(1.0f / 60);
  const uint64_t built = terrain->tilesCreated();
  float z = -9;
  for (auto _ : state) {
    rig->transform().SetPosition({0, 0, z});
    terrain->Update();
    z += 5.0f / 60;
    if (z > 9) z = -9;
  }
  if (terrain->tilesCreated() != built) state.SkipWithError("a tile was built in a steady frame");
}
BENCHMARK(BM_StreamingSteadyFrame)->Unit(benchmark::kNanosecond);

// One frame of the default starfield (100 stars, radius 10) around a centre flying at the
// cruising speed, 5 units a second at 60 frames a second.
void BM_StarfieldFrame(benchmark::State& state) {
  World world;
  GameObject* centre = world.CreateObject("Stars");
  centre->AddComponent<ParticleSystem>();
  auto* stars = centre->AddComponent<Korvanta::InfinteStarfield>();
  world.Step(1.0f / 60);
  float z = 0;
  for (auto _ : state) {
    z += 5.0f / 60;
    centre->transform().SetPosition({0, 0, z});
    stars->Update();
  }
  benchmark::DoNotOptimize(stars->points.data());
}
BENCHMARK(BM_StarfieldFrame)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
