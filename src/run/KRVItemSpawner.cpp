#include "run/KRVItemSpawner.h"

#include "engine/GameObject.h"

namespace Korvanta {

void KRVItemSpawner::Start() {
  if (itemsToSpawn.empty()) return;
  int last = static_cast<int>(itemsToSpawn.size()) - 1;
  const auto& item = itemsToSpawn[static_cast<size_t>(world().random().Range(0, last))];
  currentItem = world().Instantiate(item, transform().position(), Engine::Math::Identity(), gameObject());
}

}  // namespace Korvanta
