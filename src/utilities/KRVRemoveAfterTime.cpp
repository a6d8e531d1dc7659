#include "utilities/KRVRemoveAfterTime.h"

#include "engine/GameObject.h"
#include "engine/World.h"

namespace Korvanta {

void KRVRemoveAfterTime::Start() {
  // Destroy has to get the full time, so it comes before the subtraction below: with 10 seconds
  // and a 2 second clip, the object goes at 10 and the clip starts at 8.
  world().Destroy(gameObject(), removeAfterTime);
  if (removeAnimation) {
    auto* player = GetComponent<Engine::ClipPlayer>();
    if (!player) player = gameObject()->AddComponent<Engine::ClipPlayer>();
    if (!player->HasClip(removeAnimation->name)) player->AddClip(removeAnimation, removeAnimation->name);
    removeAfterTime -= removeAnimation->length;
    StartRoutine(RemoveAfterTime(removeAfterTime));
  }
  if (keepBetweenScenes) world().DontDestroyOnLoad(gameObject());
}

Routine KRVRemoveAfterTime::RemoveAfterTime(float delay) {
  co_await Engine::WaitForSeconds{delay};
  if (!removeAnimation) co_return;
  if (auto* player = GetComponent<Engine::ClipPlayer>()) player->Play(removeAnimation->name);
}

}  // namespace Korvanta
