#include "utilities/KRVToggleSound.h"

#include <cmath>

#include "core/Settings.h"
#include "engine/Audio.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Image.h"

namespace Korvanta {

void KRVToggleSound::FindSoundObject() {
  // An object already assigned is kept; the search by tag runs only while the reference is empty,
  // and SetSound tries again on each call.
  if (!soundObject && !soundObjectTag.empty()) soundObject = world().FindWithTag(soundObjectTag);
}

void KRVToggleSound::Awake() {
  FindSoundObject();
  float fallback = currentState;
  if (Engine::GameObject* holder = soundObject.get())
    if (auto* source = holder->GetComponent<Engine::AudioSource>()) fallback = source->volume;
  const float stored = world().settings().GetFloat(playerPref, fallback);
  // A damaged save must not leave the sound at a volume that is not a volume.
  currentState = std::isfinite(stored) ? std::fmin(std::fmax(stored, 0.0f), 1.0f) : fallback;
  SetSound();
}

void KRVToggleSound::SetSound() {
  FindSoundObject();
  world().settings().SetFloat(playerPref, currentState);
  if (auto* image = GetComponent<Engine::Ui::Image>()) {
    const Engine::Color base = image->material ? image->material->color : Engine::Color::White();
    image->color = Engine::Color(base.r, base.g, base.b, currentState == 1 ? 1.0f : 0.5f);
  }
  if (Engine::GameObject* holder = soundObject.get())
    if (auto* source = holder->GetComponent<Engine::AudioSource>()) source->SetVolume(currentState);
}

void KRVToggleSound::ToggleSound() {
  currentState = 1 - currentState;
  SetSound();
}

void KRVToggleSound::StartSound() {
  if (Engine::GameObject* holder = soundObject.get())
    if (auto* source = holder->GetComponent<Engine::AudioSource>()) source->Play();
}

}  // namespace Korvanta
