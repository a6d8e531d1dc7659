#include "utilities/FPS_Controller.h"

#include "engine/World.h"

namespace Korvanta {

Engine::PerWorld<Engine::Weak<FPS_Controller>> FPS_Controller::Instance;

void FPS_Controller::Awake() {
  auto& instance = Instance(world());
  if (instance) {
    world().Destroy(gameObject());
    return;
  }
  auto& time = world().time();
  time.vSyncCount = 0;
  time.targetFrameRate = kTargetFrameRate;
  instance = this;
  world().DontDestroyOnLoad(gameObject());
}

void FPS_Controller::OnDestroy() {
  if (auto& instance = Instance(world()); instance.get() == this) instance = nullptr;
}

}  // namespace Korvanta
