#pragma once
// Spins the object about the world's vertical axis, whatever its own orientation.

#include "engine/Component.h"

namespace Korvanta {

class SimpleRotator : public Engine::Component {
 public:
  SimpleRotator() : Component(Engine::kUpdate) {}
  float speed = 10;  // degrees per second
  void Update() override;
};

}  // namespace Korvanta
