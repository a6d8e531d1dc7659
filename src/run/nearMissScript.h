#pragma once
// The near-miss trigger around the plane: every piece of a wall that it brushes past gives one
// gem, with a flash on the HUD and a sound. The zone is wider than the plane, so it meets a wall
// a few steps before the plane could; a piece counts once it has left the zone with the plane
// still alive, so the wall that ends a run is never a near miss.

#include <vector>

#include "engine/Audio.h"
#include "engine/Component.h"

namespace Engine {
class Animator;
class Collider;
}  // namespace Engine

namespace Korvanta {

class nearMissScript : public Engine::Component {
 public:
  nearMissScript() : Component(Engine::kFixedUpdate) {}

  Engine::Animator* anim = nullptr;            // found before the first frame
  Engine::Animator* CanvasNearMiss = nullptr;  // found before the first frame
  Engine::AudioSource* audioSource = nullptr;
  Engine::AudioClipPtr audioClip;

  void Start() override;
  void FixedUpdate() override;
  void OnTriggerEnter(Engine::Collider& other) override;

  // Pieces inside the zone, not yet counted.
  [[nodiscard]] size_t pending() const { return pending_.size(); }

 private:
  void Count();

  Engine::Collider* zone_ = nullptr;
  std::vector<Engine::Weak<Engine::Collider>> pending_;
};

}  // namespace Korvanta
