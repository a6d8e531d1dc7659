#pragma once
// Destroys its object a fixed time after it starts, optionally playing a closing clip timed to
// end at that moment; can also let its object survive scene loads.
// A building block for scenes to come: no scene uses it yet; its tests pin what it does.

#include "core/Routine.h"
#include "engine/Animator.h"
#include "engine/Component.h"

namespace Korvanta {

class KRVRemoveAfterTime : public Engine::Component {
 public:
  float removeAfterTime = 10;  // seconds from the start; reduced by the clip's length
  bool keepBetweenScenes = false;
  Engine::AnimationClipPtr removeAnimation;

  void Start() override;
  // Waits `delay` seconds, then plays the closing clip.
  Routine RemoveAfterTime(float delay);
};

}  // namespace Korvanta
