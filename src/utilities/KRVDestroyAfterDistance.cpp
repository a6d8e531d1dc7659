#include "utilities/KRVDestroyAfterDistance.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Rendering.h"
#include "engine/World.h"

namespace Korvanta {

void KRVDestroyAfterDistance::Start() {
  // A timed call is due at most once a frame, so a check time of 0 means every frame.
  const float rate = std::max(checkTime, 1e-6f);
  InvokeRepeating([this] { CheckDistance(); }, checkTime, rate);
}

void KRVDestroyAfterDistance::CheckDistance() {
  Engine::Camera* cam = Engine::Camera::Main(world());
  if (!cam) return;
  if (cam->transform().position().z > transform().position().z + destroyAfterDistance) world().Destroy(gameObject());
}

}  // namespace Korvanta
