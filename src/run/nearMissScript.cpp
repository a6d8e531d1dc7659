#include "run/nearMissScript.h"

#include "core/Tags.h"
#include "platform/Animator.h"
#include "platform/GameObject.h"
#include "platform/Physics.h"
#include "platform/World.h"
#include "progress/EconomyManager.h"

namespace Korvanta {

void nearMissScript::Start() {
  anim = gameObject()->GetComponentInChildren<Engine::Animator>();
  if (auto* hud = world().FindWithTag(Tags::CanvasNearMiss)) CanvasNearMiss = hud->GetComponent<Engine::Animator>();
}

void nearMissScript::OnTriggerEnter(Engine::Collider& other) {
  if (!other.gameObject()->CompareTag(Tags::Piece)) return;
  if (CanvasNearMiss) CanvasNearMiss->SetTrigger("NearMiss");
  if (anim) anim->SetTrigger("nearMiss");
  if (auto* economy = EconomyManager::instance.get()) economy->AddGems();
  if (audioSource) audioSource->PlayOneShot(audioClip);
}

}  // namespace Korvanta
