#pragma once
// Life behind the main menu: while the menu waits, the plane bobs and sways on its own, the
// camera drifts a little (so the stars and the terrain move past) and the shards turn slowly.
// It moves only what nothing else moves in the menu, from game time alone (no random draws),
// and puts the plane and the camera back exactly as they were the moment the menu stops waiting.

#include <functional>

#include "engine/Component.h"
#include "engine/Math.h"

namespace Korvanta {

class MenuIdle : public Engine::Component {
 public:
  MenuIdle() : Component(Engine::kUpdate | Engine::kFixedUpdate) {}

  // True while the menu waits (the scene decides: the run is not on and the menu is shown).
  std::function<bool()> idle;
  Engine::GameObject* plane = nullptr;  // a visual holder of the plane: no collider, no clip
  // Where `plane` is made later than the scene is built: asked once, before the first frame.
  std::function<Engine::GameObject*()> findPlane;
  Engine::GameObject* camera = nullptr;  // drifts by its local rotation only
  Engine::GameObject* shards = nullptr;  // turns about its forward axis

  float bob = 0.08f;         // world units up and down
  float sway = 7;            // degrees of roll
  float cameraDrift = 1.6f;  // degrees of yaw and pitch
  float shardsSpeed = 6;     // degrees per second

  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  [[nodiscard]] bool idling() const { return idling_; }

 private:
  void Pose(float t);
  void Settle();

  bool idling_ = false;
  float t_ = 0;
  Engine::Vec3 planePosition_{0, 0, 0};
  Engine::Quat planeRotation_ = Engine::Math::Identity();
  Engine::Quat cameraRotation_ = Engine::Math::Identity();
};

}  // namespace Korvanta
