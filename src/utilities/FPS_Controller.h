#pragma once
// Sets the frame rate up once for the whole life of the app: 60 frames a second with vertical
// sync off. One instance survives scene loads; a newly loaded copy destroys its own object.

#include "engine/Component.h"

namespace Korvanta {

class FPS_Controller : public Engine::Component {
 public:
  static Engine::Weak<FPS_Controller> Instance;
  static constexpr int kTargetFrameRate = 60;

  void Awake() override;
  void OnDestroy() override;
};

}  // namespace Korvanta
