#pragma once
// Parallax for a backdrop that moves with the camera: the main texture follows the object's
// position, slowed by `parralax`, measured in texture widths per object width.
// A building block for scenes to come: no scene uses it yet; its tests pin what it does.

#include "engine/Component.h"

namespace Korvanta {

class FollowUV : public Engine::Component {
 public:
  FollowUV() : Component(Engine::kUpdate) {}
  float parralax = 2;
  void Update() override;
};

}  // namespace Korvanta
