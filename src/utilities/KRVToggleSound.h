#pragma once
// A sound on/off button: flips a volume between 1 and 0, keeps it in the stored settings,
// applies it to a sound object's audio source and dims its own image while the sound is off.

#include <string>

#include "engine/Component.h"
#include "stored/StoredKeys.h"

namespace Korvanta {

class KRVToggleSound : public Engine::Component {
 public:
  std::string soundObjectTag = "GameController";
  Engine::Weak<Engine::GameObject> soundObject;
  std::string playerPref = StoredKeys::kSoundVolume.name;
  float currentState = 1;  // 1 on, 0 off

  void Awake() override;
  // Stores and applies currentState.
  void SetSound();
  void ToggleSound();
  // Starts the sound object's own clip from the beginning.
  void StartSound();

  KRV_MESSAGES(KRVToggleSound, KRV_MESSAGE(KRVToggleSound, SetSound), KRV_MESSAGE(KRVToggleSound, ToggleSound),
               KRV_MESSAGE(KRVToggleSound, StartSound))

 private:
  void FindSoundObject();
};

}  // namespace Korvanta
