#pragma once
// Endless low-poly ground: a square grid of tiles, copies of a tile template whose mesh
// GenerateMeshSimple builds. Each frame it works out the tile under the player and under a few
// other tracked objects; when that set changes it makes sure a block of tiles around each is
// shown and hides the tiles that fell out of range.
//
// Hidden tiles are kept so that coming back costs nothing, but only the most recently hidden
// `hiddenTilesToKeep` of them: older ones are destroyed, and rebuilt from their noise offset
// (the same ground) if the player ever returns. Keeping every tile ever visited would let a long
// flight grow memory without bound.

#include <cstddef>
#include <cstdint>
#include <list>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/World.h"
#include "engine/geometry/Gradient.h"

namespace Korvanta {

struct TileCoordinateHash {
  size_t operator()(const Engine::Vec2& v) const noexcept {
    const auto x = static_cast<uint64_t>(static_cast<int64_t>(v.x));
    const auto y = static_cast<uint64_t>(static_cast<int64_t>(v.y));
    return static_cast<size_t>((x * 0x9E3779B97F4A7C15ull) ^ (y + 0x632BE59BD9B4E019ull + (x << 6) + (x >> 2)));
  }
};

class TerrainControllerSimple : public Engine::Component {
 public:
  TerrainControllerSimple() : Component(Engine::kUpdate) {}

  Engine::Prefab terrainTilePrefab;  // carries a GenerateMeshSimple, a MeshFilter, maybe a MeshCollider
  Engine::Vec3 terrainSize{20, 1, 20};
  Engine::Gradient gradient;
  float noiseScale = 3;
  float cellSize = 1;
  int32_t radiusToRender = 5;
  std::vector<Engine::Weak<Engine::GameObject>> gameTransforms;  // each gets a 3 x 3 block
  Engine::Weak<Engine::GameObject> playerTransform;
  Engine::Vec2 startOffset{0, 0};
  // Tile coordinates are whole numbers held as floats.
  std::unordered_map<Engine::Vec2, Engine::GameObject*, TileCoordinateHash> terrainTiles;
  std::optional<std::vector<Engine::Vec2>> previousCenterTiles;
  std::vector<Engine::GameObject*> previousTileObjects;
  // Hidden tiles kept for a quick return, most recently hidden first; below 0 keeps them all.
  // The default is two player blocks' worth.
  int32_t hiddenTilesToKeep = 242;

  void Start() override;
  void Update() override;

  // Destroys all tiles, then picks a new startOffset.
  void InitialLoad();
  // Destroys every tile and forgets what was shown, so the next frame builds the blocks anew.
  void DestroyTerrain();
  [[nodiscard]] Engine::Vec2 TileFromPosition(const Engine::Vec3& position) const;
  [[nodiscard]] bool HaveTilesChanged(const std::vector<Engine::Vec2>& centerTiles) const;
  void ActivateOrCreateTile(int xIndex, int yIndex, std::vector<Engine::GameObject*>& tileObjects);
  Engine::GameObject* CreateTile(int xIndex, int yIndex);
  [[nodiscard]] Engine::Vec2 NoiseOffset(int xIndex, int yIndex) const;
  [[nodiscard]] static std::string TrimEnd(const std::string& str, const std::string& end);

  [[nodiscard]] uint64_t tilesCreated() const { return tilesCreated_; }
  [[nodiscard]] size_t hiddenTileCount() const { return hiddenIndex_.size(); }

 private:
  void Hide(const Engine::Vec2& coordinate, Engine::GameObject* tile);
  void Unhide(const Engine::Vec2& coordinate);
  void FreeHiddenTiles();

  std::vector<Engine::Vec2> centerTiles_;  // this frame's, swapped with the previous frame's
  std::vector<Engine::GameObject*> wantedSorted_;
  std::unordered_map<Engine::GameObject*, Engine::Vec2> tileCoordinates_;
  std::list<Engine::Vec2> hiddenOrder_;  // oldest first
  std::unordered_map<Engine::Vec2, std::list<Engine::Vec2>::iterator, TileCoordinateHash> hiddenIndex_;
  uint64_t tilesCreated_ = 0;
};

}  // namespace Korvanta
