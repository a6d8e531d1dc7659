#pragma once
// The first-run hint over the HUD: a finger sliding sideways until the player's first sideways
// drag in a run. Once the player has rolled, that is stored and the hint never shows again, on
// any later run. It is out of sight from a crash until the run goes on (its object's canvas
// group fades it), so that it never covers the crash.

#include "core/Event.h"
#include "engine/Component.h"

namespace Korvanta {

class RollHint : public Engine::Component {
 public:
  RollHint() : Component(Engine::kUpdate) {}

  // The finger that slides (a child of the hint) and how far it goes to each side, in points.
  Engine::GameObject* finger = nullptr;
  float swing = 70;
  float period = 1.4f;  // seconds for one slide there and back

  [[nodiscard]] static bool PlayerHasRolled(const Engine::World& world);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;

 private:
  void Rolled();
  float t_ = 0;
};

}  // namespace Korvanta
