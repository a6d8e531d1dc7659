#pragma once
// Gives every direct child of its object its own random colour once, at the start, through a
// per-renderer override so the children keep sharing one material.
// A building block for scenes to come: no scene uses it yet; its tests pin what it does.

#include "engine/Component.h"

namespace Korvanta {

class RandomColor : public Engine::Component {
 public:
  void Start() override;
};

}  // namespace Korvanta
