#include "utilities/FrameRate.h"

#include "engine/World.h"
#include "utilities/FPS_Controller.h"

namespace Korvanta {

void FrameRate::Start() { world().time().targetFrameRate = FPS_Controller::kTargetFrameRate; }

}  // namespace Korvanta
