#include "utilities/KRVPause.h"

#include "engine/World.h"

namespace Korvanta {

void KRVPause::Start() {
  if (pauseOnStart) Pause();
}

void KRVPause::Pause() {
  float& scale = world().time().timeScale;
  // A second Pause in a row must not remember the 0 of the first; but if something else set the
  // game running again in between, that is the scale to come back to.
  if (!paused_ || scale != 0) prevTimeScale = scale;
  paused_ = true;
  scale = 0;
}

void KRVPause::Resume() {
  world().time().timeScale = prevTimeScale;
  paused_ = false;
}

}  // namespace Korvanta
