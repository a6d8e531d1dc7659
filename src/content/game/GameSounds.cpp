#include "content/game/GameSounds.h"

#include "platform/scenery/SoundSynth.h"

namespace Korvanta::Content::Sounds {

using Engine::Synth::Tone;
using Engine::Synth::Wave;

namespace {
Engine::AudioClipPtr Make(const Tone& tone) { return Engine::Synth::Render(tone); }
}  // namespace

Engine::AudioClipPtr StartGame() {
  static auto clip = Make({.name = "StartGame",
                           .wave = Wave::Saw,
                           .startHz = 180,
                           .endHz = 720,
                           .attack = 0.01f,
                           .decay = 0.2f,
                           .sustain = 0.5f,
                           .hold = 0.35f,
                           .release = 0.25f,
                           .noise = 0.25f,
                           .volume = 0.6f});
  return clip;
}

Engine::AudioClipPtr PassWall() {
  static auto clip = Make({.name = "PassWall",
                           .wave = Wave::Square,
                           .duty = 0.25f,
                           .startHz = 880,
                           .endHz = 1320,
                           .decay = 0.03f,
                           .sustain = 0.4f,
                           .hold = 0.05f,
                           .release = 0.06f,
                           .volume = 0.7f});
  return clip;
}

Engine::AudioClipPtr Gem() {
  static auto clip = Make({.name = "Gem",
                           .wave = Wave::Triangle,
                           .startHz = 1320,
                           .endHz = 1980,
                           .decay = 0.05f,
                           .sustain = 0.6f,
                           .hold = 0.12f,
                           .release = 0.15f,
                           .vibratoHz = 18,
                           .vibratoDepth = 0.02f,
                           .volume = 0.7f});
  return clip;
}

Engine::AudioClipPtr NearMiss() {
  static auto clip = Make({.name = "NearMiss",
                           .wave = Wave::Noise,
                           .startHz = 600,
                           .endHz = 200,
                           .attack = 0.01f,
                           .decay = 0.1f,
                           .sustain = 0.3f,
                           .hold = 0.12f,
                           .release = 0.1f,
                           .noise = 1,
                           .volume = 0.45f});
  return clip;
}

Engine::AudioClipPtr Crash() {
  static auto clip = Make({.name = "Crash",
                           .wave = Wave::Noise,
                           .startHz = 300,
                           .endHz = 60,
                           .attack = 0.002f,
                           .decay = 0.25f,
                           .sustain = 0.35f,
                           .hold = 0.3f,
                           .release = 0.4f,
                           .noise = 1,
                           .volume = 0.8f});
  return clip;
}

}  // namespace Korvanta::Content::Sounds
