#include "scenery/MenuIdle.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/World.h"

namespace Korvanta {

namespace {
constexpr float kTau = 6.2831853f;
}

void MenuIdle::Start() {
  if (!plane && findPlane) plane = findPlane();
}

void MenuIdle::Update() {
  const bool now = idle && idle();
  if (!now) {
    Settle();
    return;
  }
  if (!idling_) {  // the pose the menu found, to give back
    idling_ = true;
    if (plane) {
      planePosition_ = plane->transform().localPosition();
      planeRotation_ = plane->transform().localRotation();
    }
    if (camera) cameraRotation_ = camera->transform().localRotation();
  }
  // Unscaled time keeps the motion going when the game's time scale is 0.
  const float dt = world().time().unscaledDeltaTime;
  t_ += dt;
  Pose(t_);
  if (shards) shards->transform().Rotate(Engine::Vec3(0, 0, 1), shardsSpeed * dt);
}

// A run can begin between two frames: the physics step puts everything back before it moves.
void MenuIdle::FixedUpdate() {
  if (idling_ && !(idle && idle())) Settle();
}

void MenuIdle::Pose(float t) {
  if (plane) {
    Engine::Vec3 at = planePosition_;
    // Based on the saved pose, so nothing accumulates: with bob 0.08 the first peak comes at t =
    // 0.65, a quarter of 2.6 seconds.
    at.y += bob * std::sin(kTau * t / 2.6f);
    plane->transform().SetLocalPosition(at);
    float roll = sway * std::sin(kTau * t / 4.1f);
    float pitch = 0.4f * sway * std::sin(kTau * t / 3.3f + 1.0f);
    plane->transform().SetLocalRotation(planeRotation_ * Engine::Math::Euler(Engine::Vec3(pitch, 0, roll)));
  }
  if (camera) {
    float yaw = cameraDrift * std::sin(kTau * t / 9.0f);
    float pitch = 0.5f * cameraDrift * std::sin(kTau * t / 7.0f + 0.5f);
    camera->transform().SetLocalRotation(cameraRotation_ * Engine::Math::Euler(Engine::Vec3(pitch, yaw, 0)));
  }
}

void MenuIdle::Settle() {
  // Update calls this every frame outside the wait; without this exit it would keep overwriting
  // poses set by others.
  if (!idling_) return;
  idling_ = false;
  if (plane) {
    plane->transform().SetLocalPosition(planePosition_);
    plane->transform().SetLocalRotation(planeRotation_);
  }
  if (camera) camera->transform().SetLocalRotation(cameraRotation_);
}

}  // namespace Korvanta
