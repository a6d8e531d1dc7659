// Memory of a long flight: the player flies straight along +Z at the cruising speed through a
// world with the terrain streamer, headless, and the program reports the peak resident size.
//
//   terrain_memory [--minutes M] [--keep-all] [--game-ground]
//
// --keep-all keeps every hidden tile (the streamer without its limit), --game-ground uses the
// Game scene's ground (cell 2, a 9 x 9 block) instead of the streamer's defaults.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ProcStatus.h"
#include "engine/GameObject.h"
#include "engine/Rendering.h"
#include "engine/World.h"
#include "scenery/GenerateMeshSimple.h"
#include "scenery/TerrainControllerSimple.h"

int main(int argc, char** argv) {
  float minutes = 30;
  bool keepAll = false, gameGround = false;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--minutes") && i + 1 < argc)
      minutes = std::strtof(argv[++i], nullptr);
    else if (!std::strcmp(argv[i], "--keep-all"))
      keepAll = true;
    else if (!std::strcmp(argv[i], "--game-ground"))
      gameGround = true;
    else {
      std::fprintf(stderr, "usage: %s [--minutes M] [--keep-all] [--game-ground]\n", argv[0]);
      return 2;
    }
  }

  constexpr float kCruise = 5;  // units per second along +Z, the run's target speed
  constexpr float kFrame = 1.0f / 60;
  Engine::World world(1);
  Engine::GameObject* player = world.CreateObject("PlayerController");
  auto* terrain = world.CreateObject("Terrain")->AddComponent<Korvanta::TerrainControllerSimple>();
  terrain->terrainTilePrefab = Engine::Prefab{"Ground", [](Engine::World& w) {
                                                Engine::GameObject* go = w.CreateObject("Ground");
                                                go->AddComponent<Engine::MeshFilter>();
                                                go->AddComponent<Engine::MeshRenderer>();
                                                go->AddComponent<Korvanta::GenerateMeshSimple>();
                                                return go;
                                              }};
  terrain->gradient = Engine::Gradient({{Engine::Color(1, 1, 1), 0}, {Engine::Color(0, 0, 0), 1}}, {});
  terrain->playerTransform = player;
  if (keepAll) terrain->hiddenTilesToKeep = -1;
  if (gameGround) {
    terrain->terrainSize = {20, -14, 20};
    terrain->cellSize = 2;
    terrain->radiusToRender = 4;
  }

  const long startKb = Bench::StatusKb("VmRSS:");
  const long frames = std::lround(minutes * 60 * 60);  // 60 frames a second
  for (long f = 0; f < frames; ++f) {
    player->transform().SetPosition({0, 0, kCruise * kFrame * static_cast<float>(f)});
    world.Step(kFrame);
  }
  const long peakKb = Bench::StatusKb("VmHWM:");
  std::printf(
      "terrain_memory: %.0f min of game time at %.0f units/s (%.0f units, %ld frames)%s%s\n"
      "  tiles built %llu, tiles kept %zu (hidden %zu, limit %d), objects %zu\n"
      "  resident at start %.1f MB, peak %.1f MB\n",
      minutes, kCruise, kCruise * minutes * 60, frames, keepAll ? ", keeping every tile" : "",
      gameGround ? ", the Game scene's ground" : "", static_cast<unsigned long long>(terrain->tilesCreated()),
      terrain->terrainTiles.size(), terrain->hiddenTileCount(), terrain->hiddenTilesToKeep, world.ObjectCount(),
      startKb / 1024.0, peakKb / 1024.0);
  return peakKb >= 0 && peakKb < 200 * 1024 ? 0 : 1;
}
