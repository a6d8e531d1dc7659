#include "run/CoinCollecting.h"

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "engine/Rendering.h"
#include "engine/World.h"
#include "progress/EconomyManager.h"
#include "run/GameTags.h"
#include "run/KRVPlayer.h"

namespace Korvanta {

void CoinCollecting::Awake() {
  if (world().random().Range(0, 99) > kKeepUpTo) gameObject()->SetActive(false);
}

void CoinCollecting::Start() {
  audioSource = GetComponent<Engine::AudioSource>();
  anim = GetComponent<Engine::Animator>();
}

void CoinCollecting::OnTriggerEnter(Engine::Collider& other) {
  if (!other.gameObject()->CompareTag(Tags::Player)) return;
  if (PlayerIsDead(other.gameObject())) return;  // flown into in the step of the crash
  Take();
  if (anim) anim->SetTrigger("Take");
}

void CoinCollecting::Take() {
  if (auto* economy = EconomyManager::instance(world()).get()) economy->AddGems();
  if (audioSource) audioSource->PlayOneShot(coinAudio);
  if (takeEffect) takeEffect->Emit(kTakeParticles);
  if (gem) {
    world().Destroy(gem);
    gem = nullptr;
  }
}

}  // namespace Korvanta
