#include "utilities/KRVPlaySound.h"

#include "engine/GameObject.h"
#include "engine/World.h"

namespace Korvanta {

void KRVPlaySound::Start() {
  if (playOnStart) StartRoutine(PlaySound());
}

Routine KRVPlaySound::PlaySound() {
  if (soundSourceTag.empty() || !sound) co_return;
  if (playDelay > 0) co_await Engine::WaitForSeconds{playDelay};
  Engine::GameObject* holder = world().FindWithTag(soundSourceTag);
  if (!holder) co_return;
  if (auto* source = holder->GetComponent<Engine::AudioSource>()) source->PlayOneShot(sound, 1);
}

}  // namespace Korvanta
