#pragma once
// Puts one decoration, chosen at random from its list, under its object when the scene starts.
// A building block for scenes to come: no scene uses it yet; its tests pin what it does.

#include <vector>

#include "engine/Component.h"
#include "engine/World.h"

namespace Korvanta {

class KRVItemSpawner : public Engine::Component {
 public:
  std::vector<Engine::Prefab> itemsToSpawn;
  Engine::GameObject* currentItem = nullptr;

  void Start() override;
};

}  // namespace Korvanta
