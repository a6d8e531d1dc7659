#pragma once
// A small synthesiser that turns a few numbers into sound clips, so the game ships no audio
// files: one-shot tones (oscillator, pitch sweep, envelope, noise) and short looping chiptune
// patterns written as note strings.

#include <string>
#include <string_view>
#include <vector>

#include "engine/Audio.h"

namespace Engine::Synth {

enum class Wave { Sine, Square, Triangle, Saw, Noise };

// One sound effect. Times in seconds, frequencies in hertz.
struct Tone {
  std::string name;
  Wave wave = Wave::Square;
  float duty = 0.5f;       // share of a square wave's period spent high
  float startHz = 440;     // pitch at the start...
  float endHz = 440;       // ...glides (exponentially) to this by the end of `hold`
  float attack = 0.005f;   // rise to full level
  float decay = 0.05f;     // fall from full level to `sustain`
  float sustain = 0.7f;    // level held until `hold` has passed
  float hold = 0.1f;       // time from the start to the release
  float release = 0.1f;    // fade to silence after `hold`
  float noise = 0;         // 0..1: share of white noise mixed into the oscillator
  float vibratoHz = 0;     // pitch wobble rate...
  float vibratoDepth = 0;  // ...and its depth, as a fraction of the pitch
  float volume = 0.8f;     // peak level, 0..1
  float peak = 0;          // above 0: the clip is scaled so that its loudest sample is this
};

// One voice of a pattern: one token per step, separated by spaces. A note name ("C4", "F#3",
// "Bb5") starts a note, "-" holds the note before, "." is silence; on a noise voice any other
// token ("x") is a hit.
struct Track {
  Wave wave = Wave::Square;
  float duty = 0.5f;
  std::string steps;
  float volume = 0.5f;
  float decay = 0.3f;     // a note's level falls by this share per step it is held
  float pitchDrop = 1;    // pitch at a note's end relative to its start (below 1 for kicks)
  float release = 0.02f;  // fade at the end of each note, seconds
};

struct Pattern {
  std::string name;
  float stepsPerSecond = 8;
  std::vector<Track> tracks;  // mixed together; the clip's length is the longest track's
  float peak = 0;             // above 0: the clip is scaled so that its loudest sample is this
};

inline constexpr int kSampleRate = 22050;

// A clip that keeps its recipe and is synthesised the first time its samples are read; its
// length (`frames`) is known at once and is exactly what will be rendered. The pattern's clip
// loops without a click: every note fades out before the clip ends.
[[nodiscard]] AudioClipPtr Clip(const Tone& tone, int sampleRate = kSampleRate);
[[nodiscard]] AudioClipPtr Clip(const Pattern& pattern, int sampleRate = kSampleRate);
// The same clip, synthesised now.
[[nodiscard]] AudioClipPtr Render(const Tone& tone, int sampleRate = kSampleRate);
[[nodiscard]] AudioClipPtr Render(const Pattern& pattern, int sampleRate = kSampleRate);
// Frequency of a note name in equal temperament (A4 = 440 Hz); 0 for anything that is not one.
[[nodiscard]] float NoteFrequency(std::string_view note);

}  // namespace Engine::Synth
