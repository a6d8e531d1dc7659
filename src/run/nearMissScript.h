#pragma once
// The near-miss trigger around the plane: every piece of a wall that it brushes past gives one
// gem, with a flash on the HUD and a sound.

#include "platform/Audio.h"
#include "platform/Component.h"

namespace Engine {
class Animator;
}

namespace Korvanta {

class nearMissScript : public Engine::Component {
 public:
  Engine::Animator* anim = nullptr;            // found before the first frame
  Engine::Animator* CanvasNearMiss = nullptr;  // found before the first frame
  Engine::AudioSource* audioSource = nullptr;
  Engine::AudioClipPtr audioClip;

  void Start() override;
  void OnTriggerEnter(Engine::Collider& other) override;
};

}  // namespace Korvanta
