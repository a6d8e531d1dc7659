#include "utilities/KRVGlobalMusic.h"

#include "engine/GameObject.h"
#include "engine/World.h"

namespace Korvanta {

void KRVGlobalMusic::Awake() {
  const auto music = world().FindGameObjectsWithTag(musicTag);
  if (music.size() < 2) return;
  for (Engine::GameObject* go : music) {
    auto* other = go->GetComponent<KRVGlobalMusic>();
    if (other && other->instanceTime <= 0) {
      world().Destroy(gameObject());
      return;
    }
  }
}

void KRVGlobalMusic::Start() { world().DontDestroyOnLoad(gameObject()); }

}  // namespace Korvanta
