#pragma once
// The Game scene: the controller, the progress record, the rig with the player and camera, the
// colour themes, the screens and the touch zone. Rings are spawned by the controller.

#include <functional>

#include "platform/World.h"

namespace Korvanta {
class ChallengeManager;
class StoreManager;
}  // namespace Korvanta

namespace Korvanta::Content {

// Parts of the scene that other content provides.
struct GameSceneParts {
  // Builds the main canvas with its screen container; returns the canvas root.
  std::function<Engine::GameObject*(Engine::World&)> buildScreens;
  Engine::GameObject* storeObject = nullptr;
  Engine::GameObject* chestRoomObject = nullptr;
  StoreManager* storeManager = nullptr;
  ChallengeManager* challengeManager = nullptr;
  Engine::Prefab defaultPlane;
  std::function<void(Engine::World&, Engine::GameObject* rig)> addScenery;
};

void BuildGameScene(Engine::World& world, const GameSceneParts& parts = {});
void RegisterGameScene(Engine::World& world, GameSceneParts parts = {});

}  // namespace Korvanta::Content
