#include "run/TriggerWithPlayer.h"

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "run/GameTags.h"

namespace Korvanta {

void TriggerWithPlayer::Start() { anim = GetComponent<Engine::Animator>(); }

void TriggerWithPlayer::OnTriggerEnter(Engine::Collider& other) {
  if (!other.gameObject()->CompareTag(Tags::Player)) return;
  if (anim) anim->SetTrigger("Exit");
}

}  // namespace Korvanta
