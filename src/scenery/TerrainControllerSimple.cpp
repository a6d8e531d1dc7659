#include "scenery/TerrainControllerSimple.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "scenery/GenerateMeshSimple.h"

namespace Korvanta {

using Engine::GameObject;
using Engine::Vec2;
using Engine::Vec3;

namespace {
// A tile index that stays a usable whole number whatever the position: a tile size of 0 or a
// position far beyond any flight must not turn into NaN keys or overflowing casts.
float TileIndex(float v) {
  if (!std::isfinite(v)) return 0;
  // The bound also leaves room in an int for adding the tile radius.
  return std::clamp(std::floor(v), -1.0e9f, 1.0e9f) + 0.0f;  // + 0 turns -0 into 0
}
}  // namespace

void TerrainControllerSimple::Start() { InitialLoad(); }

void TerrainControllerSimple::InitialLoad() {
  DestroyTerrain();
  auto& random = world().random();
  // Named variables fix the order of the two draws, which C++ leaves open between function
  // arguments.
  const float a = random.Range(0.0f, 256.0f);
  const float b = random.Range(0.0f, 256.0f);
  startOffset = Vec2(a, b);
}

void TerrainControllerSimple::DestroyTerrain() {
  for (auto& [coordinate, tile] : terrainTiles)
    if (tile) world().Destroy(tile);
  terrainTiles.clear();
  tileCoordinates_.clear();
  hiddenOrder_.clear();
  hiddenIndex_.clear();
  previousTileObjects.clear();
  previousCenterTiles.reset();
}

Vec2 TerrainControllerSimple::TileFromPosition(const Vec3& position) const {
  // Adding 0.5 puts a tile's position in the middle of its range: with size 20, x from -10 up to
  // just under 10 gives index 0, and x = 10 gives 1.
  return Vec2(TileIndex(position.x / terrainSize.x + 0.5f), TileIndex(position.z / terrainSize.z + 0.5f));
}

// Compares in order, so the same centres listed differently count as a change.
bool TerrainControllerSimple::HaveTilesChanged(const std::vector<Vec2>& centerTiles) const {
  if (!previousCenterTiles || previousCenterTiles->size() != centerTiles.size()) return true;
  for (size_t i = 0; i < centerTiles.size(); ++i)
    if ((*previousCenterTiles)[i] != centerTiles[i]) return true;
  return false;
}

Vec2 TerrainControllerSimple::NoiseOffset(int xIndex, int yIndex) const {
  float a = std::fmod(noiseScale * static_cast<float>(xIndex) + startOffset.x, 256.0f);
  float b = std::fmod(noiseScale * static_cast<float>(yIndex) + startOffset.y, 256.0f);
  // fmod keeps the sign of its input: a sum of -2 stays -2 and becomes 254 here.
  if (a < 0) a += 256;
  if (b < 0) b += 256;
  return Vec2(a, b);
}

std::string TerrainControllerSimple::TrimEnd(const std::string& str, const std::string& end) {
  // The length test comes before the subtraction, which would wrap round for a string shorter than
  // the ending.
  if (end.empty() || str.size() < end.size() || str.compare(str.size() - end.size(), end.size(), end) != 0) return str;
  return str.substr(0, str.size() - end.size());
}

GameObject* TerrainControllerSimple::CreateTile(int xIndex, int yIndex) {
  if (!terrainTilePrefab) return nullptr;
  const Vec3 at(terrainSize.x * static_cast<float>(xIndex), terrainSize.y, terrainSize.z * static_cast<float>(yIndex));
  GameObject* tile = world().Instantiate(terrainTilePrefab, at, Engine::Math::Identity());
  if (!tile) return nullptr;
  tile->SetName(TrimEnd(tile->name(), "(Clone)") + " [" + std::to_string(xIndex) + " , " + std::to_string(yIndex) +
                "]");
  const Vec2 key(static_cast<float>(xIndex), static_cast<float>(yIndex));
  // Replaces whatever holds this key, so callers must first check that the coordinate is free, as
  // ActivateOrCreateTile does.
  terrainTiles[key] = tile;
  tileCoordinates_[tile] = key;
  ++tilesCreated_;
  if (auto* mesh = tile->GetComponent<GenerateMeshSimple>()) {
    mesh->TerrainSize = terrainSize;
    mesh->Gradient = gradient;
    mesh->NoiseScale = noiseScale;
    mesh->CellSize = cellSize;
    mesh->NoiseOffset = NoiseOffset(xIndex, yIndex);
    mesh->Generate();
  }
  return tile;
}

void TerrainControllerSimple::ActivateOrCreateTile(int xIndex, int yIndex, std::vector<GameObject*>& tileObjects) {
  const Vec2 key(static_cast<float>(xIndex), static_cast<float>(yIndex));
  auto it = terrainTiles.find(key);
  if (it == terrainTiles.end()) {
    if (GameObject* tile = CreateTile(xIndex, yIndex)) tileObjects.push_back(tile);
    return;
  }
  GameObject* tile = it->second;
  tileObjects.push_back(tile);
  if (!tile->activeSelf()) {
    tile->SetActive(true);
    Unhide(key);
  }
}

void TerrainControllerSimple::Hide(const Vec2& coordinate, GameObject* tile) {
  tile->SetActive(false);
  // Overlapping blocks can list a tile twice, so a second Hide must not queue it again.
  if (hiddenIndex_.count(coordinate)) return;
  hiddenOrder_.push_back(coordinate);
  // List iterators stay valid as other entries come and go, so Unhide can drop an entry without
  // searching the list.
  hiddenIndex_.emplace(coordinate, std::prev(hiddenOrder_.end()));
}

void TerrainControllerSimple::Unhide(const Vec2& coordinate) {
  auto it = hiddenIndex_.find(coordinate);
  if (it == hiddenIndex_.end()) return;
  hiddenOrder_.erase(it->second);
  hiddenIndex_.erase(it);
}

void TerrainControllerSimple::FreeHiddenTiles() {
  if (hiddenTilesToKeep < 0) return;
  // With 242 to keep and 245 hidden, the three oldest go.
  while (hiddenIndex_.size() > static_cast<size_t>(hiddenTilesToKeep)) {
    const Vec2 oldest = hiddenOrder_.front();
    hiddenOrder_.pop_front();
    hiddenIndex_.erase(oldest);
    auto it = terrainTiles.find(oldest);
    if (it == terrainTiles.end()) continue;
    world().Destroy(it->second);
    // This still reads the tile through the iterator, so the terrainTiles entry is erased last.
    tileCoordinates_.erase(it->second);
    terrainTiles.erase(it);
  }
}

void TerrainControllerSimple::Update() {
  GameObject* player = playerTransform.get();
  if (!player) return;
  const Vec2 playerTile = TileFromPosition(player->transform().position());
  centerTiles_.clear();
  centerTiles_.push_back(playerTile);
  for (auto& tracked : gameTransforms)
    if (GameObject* go = tracked.get()) centerTiles_.push_back(TileFromPosition(go->transform().position()));

  if (!previousCenterTiles || HaveTilesChanged(centerTiles_)) {
    std::vector<GameObject*> wanted;
    for (const Vec2& c : centerTiles_) {
      const int r = c == playerTile ? radiusToRender : 1;
      const int cx = static_cast<int>(c.x), cy = static_cast<int>(c.y);
      for (int i = -r; i <= r; ++i)
        for (int j = -r; j <= r; ++j) ActivateOrCreateTile(cx + i, cy + j, wanted);
    }
    wantedSorted_.assign(wanted.begin(), wanted.end());
    std::sort(wantedSorted_.begin(), wantedSorted_.end());
    for (GameObject* tile : previousTileObjects) {
      if (std::binary_search(wantedSorted_.begin(), wantedSorted_.end(), tile)) continue;
      auto known = tileCoordinates_.find(tile);
      if (known != tileCoordinates_.end()) Hide(known->second, tile);
    }
    previousTileObjects = std::move(wanted);
    // Runs after wanted tiles are unhidden and the old list is replaced, so a returning tile
    // survives and the freed ones are no longer listed.
    FreeHiddenTiles();
  }

  if (!previousCenterTiles) previousCenterTiles.emplace();
  std::swap(*previousCenterTiles, centerTiles_);
}

}  // namespace Korvanta
