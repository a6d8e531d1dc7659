#pragma once
// Sets the frame rate up once for the whole life of the app: 60 frames a second with vertical
// sync off. One instance survives scene loads; a newly loaded copy destroys its own object.

#include "engine/Component.h"
#include "engine/PerWorld.h"

namespace Korvanta {

class FPS_Controller : public Engine::Component {
 public:
  // The live one of a world (Instance(world)): the frame rate is the world's own setting.
  static Engine::PerWorld<Engine::Weak<FPS_Controller>> Instance;
  static constexpr int kTargetFrameRate = 60;

  void Awake() override;
  void OnDestroy() override;
};

}  // namespace Korvanta
