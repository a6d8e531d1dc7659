#include "scenery/KRVShakeCamera.h"

#include <glm/geometric.hpp>

#include "core/Tags.h"
#include "engine/GameObject.h"
#include "engine/Rendering.h"
#include "engine/World.h"

namespace Korvanta {

using Engine::Vec3;

void KRVShakeCamera::Start() { StartRoutine(StartUp()); }

Routine KRVShakeCamera::StartUp() {
  if (!cameraObject) cameraObject = world().FindWithTag(Engine::Tags::MainCamera);
  if (auto* cam = cameraObject.get()) cameraOrigin = cam->transform().position();
  strengthDefault = strength;
  shakeTimeDefault = shakeTime;
  if (!playOnAwake) co_return;
  co_await WaitASec(delay);
  StartShake();
}

Routine KRVShakeCamera::WaitASec(float time) { co_await Engine::WaitForSeconds{time}; }

void KRVShakeCamera::StartShake() {
  isShaking = true;
  strength = strengthDefault;
  shakeTime = shakeTimeDefault;
}

void KRVShakeCamera::Update() {
  if (!isShaking) return;
  Engine::Camera* cam = Engine::Camera::Main(world());
  if (!cam) return;
  Engine::Transform& t = cam->transform();
  if (shakeTime > 0) {
    shakeTime -= world().time().deltaTime;
    const float z = t.position().z;
    auto& random = world().random();
    const float dx = random.Range(-strength.x, strength.x);
    const float dy = random.Range(-strength.y, strength.y);
    t.SetPosition(Vec3(cameraOrigin.x + dx, cameraOrigin.y + dy, z));
    strength *= decay;
    return;
  }
  const Vec3 p = t.position();
  const Vec3 d = p - cameraOrigin;
  if (glm::dot(d, d) < 1e-10f) return;
  shakeTime = 0;
  t.SetPosition(Vec3(cameraOrigin.x, cameraOrigin.y, p.z));
  isShaking = false;
}

}  // namespace Korvanta
