#pragma once
// Gives every direct child of its object its own random colour once, at the start, through a
// per-renderer override so the children keep sharing one material.

#include "engine/Component.h"

namespace Korvanta {

class RandomColor : public Engine::Component {
 public:
  void Start() override;
};

}  // namespace Korvanta
