#pragma once
// Scrolls the main texture of the object's material at a steady speed (texture widths per
// second). Works on the renderer's own material copy, so other users of the material keep still.
// A building block for scenes to come: no scene uses it yet; its tests pin what it does.

#include "engine/Component.h"
#include "engine/Math.h"

namespace Korvanta {

class KRVAnimateUVW : public Engine::Component {
 public:
  KRVAnimateUVW() : Component(Engine::kUpdate) {}
  Engine::Vec3 animationSpeed{1, 1, 1};
  Engine::Vec3 currentUVW{0, 0, 0};  // only X and Y are shown
  void Update() override;
};

}  // namespace Korvanta
