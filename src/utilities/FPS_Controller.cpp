#include "utilities/FPS_Controller.h"

#include "engine/World.h"

namespace Korvanta {

Engine::Weak<FPS_Controller> FPS_Controller::Instance;

void FPS_Controller::Awake() {
  if (Instance) {
    world().Destroy(gameObject());
    return;
  }
  auto& time = world().time();
  time.vSyncCount = 0;
  time.targetFrameRate = kTargetFrameRate;
  Instance = this;
  world().DontDestroyOnLoad(gameObject());
}

void FPS_Controller::OnDestroy() {
  if (Instance.get() == this) Instance = nullptr;
}

}  // namespace Korvanta
