#pragma once
// Plays one clip once when its object starts (after an optional delay), through the audio
// source of another object found by tag, so the sound outlives a short-lived object.
// A building block for scenes to come: no scene uses it yet; its tests pin what it does.

#include <string>

#include "core/Routine.h"
#include "engine/Audio.h"
#include "engine/Component.h"

namespace Korvanta {

class KRVPlaySound : public Engine::Component {
 public:
  Engine::AudioClipPtr sound;
  bool playOnStart = true;
  float playDelay = 0;  // 0 or less plays at once
  std::string soundSourceTag = "GameController";

  void Start() override;
  Routine PlaySound();
};

}  // namespace Korvanta
