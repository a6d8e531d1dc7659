#pragma once
// Plays the "Exit" animation of its object when the player flies into its trigger volume.
// A building block for scenes to come: no scene uses it yet; its tests pin what it does.

#include "engine/Component.h"

namespace Engine {
class Animator;
}

namespace Korvanta {

class TriggerWithPlayer : public Engine::Component {
 public:
  Engine::Animator* anim = nullptr;  // found before the first frame

  void Start() override;
  void OnTriggerEnter(Engine::Collider& other) override;
};

}  // namespace Korvanta
