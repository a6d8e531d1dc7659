/*
 * Caches the animator at start and fires its trigger on player contact; an object without an
 * animator ignores the contact.
 */
#include "run/TriggerWithPlayer.h"

#include "platform/Animator.h"
#include "platform/GameObject.h"
#include "platform/Physics.h"
#include "run/GameTags.h"

namespace Korvanta {

void TriggerWithPlayer::Start() { anim = GetComponent<Engine::Animator>(); }

void TriggerWithPlayer::OnTriggerEnter(Engine::Collider& other) {
  if (!other.gameObject()->CompareTag(Tags::Player)) return;
  if (anim) anim->SetTrigger("Exit");
}

}  // namespace Korvanta
