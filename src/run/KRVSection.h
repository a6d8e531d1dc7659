#pragma once
// One ring of the tunnel: twelve wall pieces around the Z axis, some removed to leave openings.
// The generator gives each copy its layout, turn offset and motion right after spawning it; the
// ring then turns itself every frame and scores a point when the player flies through it.

#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"

namespace Korvanta {

class KRVSection : public Engine::Component {
 public:
  static constexpr int kWallCount = 12;

  KRVSection() : Component(Engine::kUpdate | Engine::kFixedUpdate) {}

  // Wall 0 to 11 in order around the axis. Weak: the end of a run destroys the walls of the rings
  // still standing.
  std::vector<Engine::Weak<Engine::GameObject>> walls;
  bool rotate = false;
  int rotateSpeed = 0;
  int rotateDirection = 0;
  bool twoWayRotate = false;
  int twoWayRotateRotation = 0;
  bool pauseRotate = false;
  float pauseRotateRotation = 0;
  float beginRotation = 0;
  // Turn in the physics step instead of the frame (the daily flight, docs/determinism.md).
  bool fixedStep = false;

  // Removes every wall k with k mod (hatchSize + sectionSize) < hatchSize and turns the ring
  // to `rotation` degrees about its forward axis.
  void SimetricMultiHatch(int hatchSize, int sectionSize, int rotation);
  void Rotate(int rotateSpeed, int rotateDirection);
  void TwoWayRotate(int rotateSpeed, int rotateDirection, int rotation);
  void PauseRotate(int rotateSpeed, int rotateDirection, int rotation);

  // The ring's Z Euler angle, within [0, 360).
  [[nodiscard]] float ZAngle() const;

  void Update() override;
  void FixedUpdate() override;
  void OnTriggerEnter(Engine::Collider& other) override;

 private:
  void Turn(float dt);
};

}  // namespace Korvanta
