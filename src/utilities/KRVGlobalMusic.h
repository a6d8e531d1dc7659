#pragma once
// Keeps one music object alive across scene loads, so that restarting the game does not restart
// the music: a newly loaded music object gives way to the one already playing.

#include <string>

#include "engine/Component.h"

namespace Korvanta {

class KRVGlobalMusic : public Engine::Component {
 public:
  std::string musicTag = "Music";
  float instanceTime = 0;  // 0 or less on any music object makes a newcomer give way

  void Awake() override;
  void Start() override;
};

}  // namespace Korvanta
