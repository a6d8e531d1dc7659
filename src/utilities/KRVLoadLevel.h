#pragma once
// Loads a scene, restarts the present one or opens a web page after a delay, with a transition
// effect and a sound when the load begins. Reached by buttons and named messages.
// A building block for scenes to come: no scene uses it yet; its tests pin what it does.

#include <string>

#include "core/Routine.h"
#include "engine/Audio.h"
#include "engine/Component.h"
#include "engine/World.h"

namespace Korvanta {

class KRVLoadLevel : public Engine::Component {
 public:
  float loadDelay = 1;
  std::string urlName;
  std::string levelName;
  Engine::Prefab transitionEffect;
  Engine::AudioClipPtr soundLoad;
  std::string soundSourceTag = "GameController";
  Engine::Weak<Engine::GameObject> soundSource;

  void Start() override;
  void LoadURL();
  void LoadLevel();
  void RestartLevel();
  // The waits: each first sets the time scale to 1, so that a paused game does not hold the
  // load back.
  Routine ExecuteLoadURL();
  Routine ExecuteLoadLevel();
  Routine ExecuteRestartLevel();

  KRV_MESSAGES(KRVLoadLevel, KRV_MESSAGE(KRVLoadLevel, LoadURL), KRV_MESSAGE(KRVLoadLevel, LoadLevel),
               KRV_MESSAGE(KRVLoadLevel, RestartLevel))

 private:
  void BeginLoad(Routine routine);
};

}  // namespace Korvanta
