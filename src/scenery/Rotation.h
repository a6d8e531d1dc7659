#pragma once
// Spins the object about chosen axes of its own, X then Y then Z, each turn applied to the
// orientation the one before left.
// A building block for scenes to come: no scene uses it yet; its tests pin what it does.

#include "engine/Component.h"

namespace Korvanta {

class Rotation : public Engine::Component {
 public:
  Rotation() : Component(Engine::kUpdate) {}
  float m_Speed = 100;  // degrees per second about each chosen axis
  bool isRotateX = false;
  bool isRotateY = false;
  bool isRotateZ = false;
  void Update() override;
};

}  // namespace Korvanta
