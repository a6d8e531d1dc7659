#include "run/KRVBlock.h"

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Physics.h"
#include "run/GameTags.h"

namespace Korvanta {

void KRVBlock::Start() {
  GameController = world().FindWithTag(Tags::GameController);
  // A source assigned beforehand stays when no object carries the tag.
  if (auto* source = world().FindWithTag(soundSourceTag)) soundSource = source;
}

void KRVBlock::OnCollisionEnter(Engine::Collider& other) {
  if (isTouched) return;
  Engine::GameObject* toucher = other.gameObject();
  if (!toucher->CompareTag(touchTargetTag)) return;
  isTouched = true;
  for (const auto& fn : touchFunctions) {
    if (fn.functionName.empty()) continue;
    if (fn.targetTag == Tags::TouchTarget) {
      toucher->SendMessage(fn.functionName, Engine::MessageArg::Object(gameObject()));
    } else if (!fn.targetTag.empty()) {
      if (auto* target = world().FindWithTag(fn.targetTag))
        target->SendMessage(fn.functionName, Engine::MessageArg::Number(fn.functionParameter));
    }
  }
  Engine::Vec3 at = transform().position();
  if (pickupEffect) world().Instantiate(pickupEffect, at, Engine::Math::Identity());
  if (destroyOnTouch) world().Destroy(gameObject());
  // The sound plays on another object, so it is heard even when this block goes away.
  if (soundSource && soundPickup) {
    if (auto* audio = soundSource->GetComponent<Engine::AudioSource>()) audio->PlayOneShot(soundPickup);
  }
}

}  // namespace Korvanta
