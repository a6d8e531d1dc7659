#pragma once
// Feeds the raw horizontal pointer axis to the plane's tilt animation every physics step.

#include "platform/Component.h"

namespace Engine {
class Animator;
}

namespace Korvanta {

class tiltAnim : public Engine::Component {
 public:
  tiltAnim() : Component(Engine::kFixedUpdate) {}
  Engine::Animator* Anim = nullptr;

  void FixedUpdate() override;
};

}  // namespace Korvanta
