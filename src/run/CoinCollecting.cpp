#include "run/CoinCollecting.h"

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "engine/Rendering.h"
#include "engine/World.h"
#include "progress/EconomyManager.h"
#include "run/GameTags.h"
#include "run/KRVGameController.h"
#include "run/KRVPlayer.h"

namespace Korvanta {

void CoinCollecting::Awake() {
  // Which rings carry a gem is part of the run: in a daily flight, the day's stream decides.
  Engine::Random* random = &world().random();
  if (auto* go = world().FindWithTag(Tags::GameController))
    if (auto* controller = go->GetComponent<KRVGameController>()) random = &controller->RunRandom();
  if (random->Range(0, 99) > kKeepUpTo) gameObject()->SetActive(false);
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
