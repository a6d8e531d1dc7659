#pragma once
// Per-scene frame-rate set-up: only the target of 60 frames a second; vertical sync is left as
// it was.
// A building block for scenes to come: no scene uses it yet; its tests pin what it does.

#include "engine/Component.h"

namespace Korvanta {

class FrameRate : public Engine::Component {
 public:
  void Start() override;
};

}  // namespace Korvanta
