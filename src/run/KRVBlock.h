#pragma once
// A touch block: on its first physical contact with an object of the right tag it sends its
// touch functions as named messages, may leave a pickup effect and a sound, and may destroy
// itself. Walls kill the player this way.

#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/Component.h"
#include "engine/World.h"
#include "run/TouchFunction.h"

namespace Korvanta {

class KRVBlock : public Engine::Component {
 public:
  std::string touchTargetTag = "Player";
  std::vector<TouchFunction> touchFunctions;
  Engine::Prefab pickupEffect;  // optional
  bool destroyOnTouch = false;
  bool isTouched = false;
  Engine::AudioClipPtr soundPickup;  // optional
  std::string soundSourceTag = "GameController";
  Engine::GameObject* soundSource = nullptr;
  Engine::GameObject* GameController = nullptr;

  void Start() override;
  void OnCollisionEnter(Engine::Collider& other) override;
};

}  // namespace Korvanta
