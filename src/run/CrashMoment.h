#pragma once
// The moment of a crash, for the eye only. The controller destroys the rings' walls in the step
// of the crash, so without this the player never saw what they hit: copies that only draw (no
// collider, no tag) stand in for the walls, the wall that was hit flashes, and the plane breaks
// into pieces that fly apart and fade, while the camera shakes and the screens come up over it.
// A revive ("Live") clears it all; the next scene load takes it with the scene. Nothing here
// draws from the game's random source or touches the run's state, so a seeded run plays the same.

#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/World.h"

namespace Engine {
struct Material;
struct Mesh;
}  // namespace Engine

namespace Korvanta {

class CrashMoment : public Engine::Component {
 public:
  CrashMoment() : Component(Engine::kUpdate) {}

  std::shared_ptr<Engine::Material> hitMaterial;  // the wall that was hit; it pulses
  Engine::Color hitColorA = Engine::Color(1, 1, 1);
  Engine::Color hitColorB = Engine::Color(1, 0.8f, 0.1f);  // reads over the red crash flash
  float hitPulsesPerSecond = 6;
  std::shared_ptr<Engine::Mesh> debrisMesh;  // one piece of the broken plane
  std::shared_ptr<Engine::Material> debrisMaterial;
  int debrisCount = 12;
  float debrisSpeed = 7;        // units per second at the start
  float debrisLifetime = 0.9f;  // seconds until a piece has shrunk away

  // Sent by a wall that the player touched, before the death it causes; the argument is the wall.
  void Crashed(Engine::GameObject* wall);
  void Live();
  void Update() override;
  void OnDestroy() override;

  // The copies now standing in for the walls, and the pieces of the plane (for tests).
  [[nodiscard]] Engine::GameObject* moment() const { return root_.get(); }

  KRV_MESSAGES(CrashMoment, KRV_MESSAGE(CrashMoment, Crashed), KRV_MESSAGE(CrashMoment, Live))

 private:
  struct Piece {
    Engine::Weak<Engine::GameObject> object;
    Engine::Vec3 velocity;
    Engine::Vec3 spin;  // degrees per second about each axis
    float size;
  };
  void Clear();
  Engine::Weak<Engine::GameObject> root_;
  std::vector<Piece> pieces_;
  float t_ = 0;
  bool crashed_ = false;
};

}  // namespace Korvanta
