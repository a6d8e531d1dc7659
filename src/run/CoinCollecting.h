#pragma once
// A gem pickup in an opening of a ring. About a third of them stay in play; flying through one
// adds a gem to the run.

#include "engine/Audio.h"
#include "engine/Component.h"

namespace Engine {
class Animator;
class ParticleSystem;
}  // namespace Engine

namespace Korvanta {

class CoinCollecting : public Engine::Component {
 public:
  Engine::ParticleSystem* takeEffect = nullptr;
  Engine::GameObject* gem = nullptr;  // the visible gem
  Engine::AudioClipPtr coinAudio;
  Engine::AudioSource* audioSource = nullptr;  // found before the first frame
  Engine::Animator* anim = nullptr;            // found before the first frame

  // Draws above this (out of 0..99) take the pickup out of play.
  static constexpr int kKeepUpTo = 33;
  static constexpr int kTakeParticles = 300;

  void Awake() override;
  void Start() override;
  void OnTriggerEnter(Engine::Collider& other) override;
  void Take();
};

}  // namespace Korvanta
