#include "content/scenery/Sounds.h"

#include <string>

#include "engine/audio/SoundSynth.h"

namespace Korvanta::Content::Sounds {

using Engine::Synth::Pattern;
using Engine::Synth::Tone;
using Engine::Synth::Track;
using Engine::Synth::Wave;

// A quick upward sweep from 660 to 1760 Hz. The fields are designated initialisers, so they must
// stay in the order Tone declares them, and those left out keep Tone's defaults.
Engine::AudioClipPtr Pickup() {
  static const auto clip = Engine::Synth::Clip(Tone{.name = "Pickup",
                                                    .wave = Wave::Square,
                                                    .duty = 0.125f,
                                                    .startHz = 660,
                                                    .endHz = 1760,
                                                    .decay = 0.04f,
                                                    .sustain = 0.5f,
                                                    .hold = 0.09f,
                                                    .release = 0.12f,
                                                    .peak = 0.5f});
  return clip;
}

Engine::AudioClipPtr LoadLevel() {
  static const auto clip = Engine::Synth::Clip(Tone{.name = "LoadLevel",
                                                    .wave = Wave::Triangle,
                                                    .startHz = 220,
                                                    .endHz = 880,
                                                    .attack = 0.02f,
                                                    .decay = 0.2f,
                                                    .sustain = 0.6f,
                                                    .hold = 0.45f,
                                                    .release = 0.3f,
                                                    .noise = 0.1f,
                                                    .vibratoHz = 6,
                                                    .vibratoDepth = 0.01f,
                                                    .peak = 0.5f});
  return clip;
}

// Seven and a half bars of sixteen steps at 8 steps a second: a 15-second loop in A minor. The
// phrase once closed on half a bar that every voice rested or let die away, heard as a gap each
// time round; the loop now wraps where the last held note and the bass's arpeggio end, on the
// beat. A soft lead
// (triangle, with a thin square an octave below for its edge), an arpeggiated triangle bass, a
// kick on the beat and a quiet hat between. Kept low so that every event sound rides over it.
Pattern MusicPattern() {
  const std::string lead =
      "A4 - - . C5 - E5 - D5 - C5 - B4 - G4 - "
      "A4 - - . C5 - E5 - G5 - - - E5 - - - "
      "F5 - E5 - D5 - C5 - B4 - C5 - D5 - - - "
      "E5 - - - C5 - A4 - B4 - G4 - A4 - - - "
      "A4 - - . C5 - E5 - D5 - C5 - B4 - G4 - "
      "A4 - - . C5 - E5 - A5 - - - G5 - E5 - "
      "F5 - E5 - D5 - C5 - D5 - E5 - B4 - - - "
      "A4 - - - - - - - ";
  return Pattern{
      .name = "Music",
      .stepsPerSecond = 8,
      .tracks =
          {
              Track{.wave = Wave::Triangle, .steps = lead, .volume = 0.34f, .decay = 0.1f, .release = 0.04f},
              Track{.wave = Wave::Square,
                    .duty = 0.5f,
                    .steps = lead,
                    .volume = 0.05f,
                    .decay = 0.2f,
                    .pitchDrop = 1,
                    .release = 0.04f},
              Track{.wave = Wave::Triangle,
                    .steps = "A2 A3 E3 A3 A2 A3 E3 A3 F2 F3 C3 F3 G2 G3 D3 G3 "
                             "A2 A3 E3 A3 A2 A3 E3 A3 C3 C4 G3 C4 E2 E3 B2 E3 "
                             "F2 F3 C3 F3 F2 F3 C3 F3 G2 G3 D3 G3 G2 G3 D3 G3 "
                             "A2 A3 E3 A3 F2 F3 C3 F3 E2 E3 B2 E3 A2 A3 E3 A3 "
                             "A2 A3 E3 A3 A2 A3 E3 A3 F2 F3 C3 F3 G2 G3 D3 G3 "
                             "A2 A3 E3 A3 A2 A3 E3 A3 C3 C4 G3 C4 E2 E3 B2 E3 "
                             "F2 F3 C3 F3 F2 F3 C3 F3 G2 G3 D3 G3 E2 E3 B2 E3 "
                             "A2 A3 E3 A3 A2 A3 E3 A3 ",
                    .volume = 0.3f,
                    .decay = 0.5f},
              Track{.wave = Wave::Sine,
                    .steps = "C2 . . . C2 . . . C2 . . . C2 . . . C2 . . . C2 . . . C2 . . . C2 . C2 . "
                             "C2 . . . C2 . . . C2 . . . C2 . . . C2 . . . C2 . . . C2 . . . C2 . C2 . "
                             "C2 . . . C2 . . . C2 . . . C2 . . . C2 . . . C2 . . . C2 . . . C2 . C2 . "
                             "C2 . . . C2 . . . C2 . . . C2 . . . C2 . . . C2 . . . ",
                    .volume = 0.4f,
                    .decay = 0.9f,
                    .pitchDrop = 0.35f},
              Track{.wave = Wave::Noise,
                    .steps = ". . x . . . x . . . x . . . x x . . x . . . x . . . x . . . x . "
                             ". . x . . . x . . . x . . . x x . . x . . . x . . . x . . . x . "
                             ". . x . . . x . . . x . . . x x . . x . . . x . . . x . . . x . "
                             ". . x . . . x . . . x . . . x x . . x . . . x . ",
                    .volume = 0.05f,
                    .decay = 0.95f,
                    .release = 0.01f},
          },
      .peak = 0.16f,
  };
}

// MusicPattern builds a fresh pattern on each call, but here it runs only once, for the static's
// first initialisation.
Engine::AudioClipPtr Music() {
  static const auto clip = Engine::Synth::Clip(MusicPattern());
  return clip;
}

}  // namespace Korvanta::Content::Sounds
