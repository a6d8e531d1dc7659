#include "run/nearMissScript.h"

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "engine/World.h"
#include "progress/EconomyManager.h"
#include "run/GameTags.h"
#include "run/KRVPlayer.h"

namespace Korvanta {

void nearMissScript::Start() {
  anim = gameObject()->GetComponentInChildren<Engine::Animator>();
  if (auto* hud = world().FindWithTag(Tags::CanvasNearMiss)) CanvasNearMiss = hud->GetComponent<Engine::Animator>();
  zone_ = GetComponent<Engine::Collider>();
}

void nearMissScript::OnTriggerEnter(Engine::Collider& other) {
  if (!other.gameObject()->CompareTag(Tags::Piece)) return;
  if (PlayerIsDead(gameObject())) return;  // the wall that ended the run, in its own step
  if (!zone_) zone_ = GetComponent<Engine::Collider>();
  if (!zone_) {  // no zone to leave: count at once
    Count();
    return;
  }
  pending_.emplace_back(&other);
}

void nearMissScript::FixedUpdate() {
  if (pending_.empty()) return;
  if (PlayerIsDead(gameObject())) {  // a crash while a piece was still in the zone
    pending_.clear();
    return;
  }
  // Runs before this step's physics: what has left the zone by now was passed alive.
  std::erase_if(pending_, [this](const Engine::Weak<Engine::Collider>& w) {
    Engine::Collider* piece = w.get();
    if (!piece || !piece->isActiveAndEnabled()) return true;  // taken away (the end of a run)
    if (zone_->isActiveAndEnabled() && Engine::Physics::Overlap(*zone_, *piece)) return false;
    Count();
    return true;
  });
}

void nearMissScript::Count() {
  if (CanvasNearMiss) CanvasNearMiss->SetTrigger("NearMiss");
  if (anim) anim->SetTrigger("nearMiss");
  if (auto* economy = EconomyManager::instance(world()).get()) economy->AddGems();
  if (audioSource) audioSource->PlayOneShot(audioClip);
}

}  // namespace Korvanta
