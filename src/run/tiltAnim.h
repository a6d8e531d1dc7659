#pragma once
// Feeds the raw horizontal pointer axis to the plane's tilt animation every physics step (there
// the axis is the last frame's movement, since the frame's own is dispatched after the steps).

#include "engine/Component.h"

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
