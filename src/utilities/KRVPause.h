#pragma once
// A pause switch for the global time scale. However often Pause is called, Resume gives back
// the time scale that was in force before the first Pause.
// A building block for scenes to come: no scene uses it yet; its tests pin what it does.

#include "engine/Component.h"

namespace Korvanta {

class KRVPause : public Engine::Component {
 public:
  float prevTimeScale = 1;
  bool pauseOnStart = true;

  void Start() override;
  void Pause();
  void Resume();
  [[nodiscard]] bool isPaused() const { return paused_; }

  KRV_MESSAGES(KRVPause, KRV_MESSAGE(KRVPause, Pause), KRV_MESSAGE(KRVPause, Resume))

 private:
  bool paused_ = false;
};

}  // namespace Korvanta
