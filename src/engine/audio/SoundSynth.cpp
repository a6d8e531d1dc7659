#include "engine/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Engine::Synth {

float NoteFrequency(std::string_view note) {
  if (note.size() < 2) return 0;
  static constexpr int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
  char letter = note[0];
  if (letter >= 'a' && letter <= 'g') letter = static_cast<char>(letter - 'a' + 'A');
  if (letter < 'A' || letter > 'G') return 0;
  int semitone = kSemitone[letter - 'A'];
  size_t i = 1;
  if (note[i] == '#')
    ++semitone, ++i;
  else if (note[i] == 'b')
    --semitone, ++i;
  if (i + 1 != note.size() || note[i] < '0' || note[i] > '8') return 0;
  const int octave = note[i] - '0';
  const int fromA4 = (octave - 4) * 12 + semitone - 9;
  return 440.0f * std::pow(2.0f, static_cast<float>(fromA4) / 12.0f);
}

namespace {
constexpr float kTwoPi = 6.28318530718f;

// Noise comes from its own generator, seeded by the clip's name, so that synthesising the
// sounds never moves the game's one random source and every start gives the same clips.
struct NoiseSource {
  uint32_t s;
  explicit NoiseSource(std::string_view seed) : s(2166136261u) {
    for (char c : seed) s = (s ^ static_cast<uint8_t>(c)) * 16777619u;
    if (s == 0) s = 1;
  }
  float Next() {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return static_cast<float>(s) / 2147483648.0f - 1.0f;
  }
};

float Oscillator(Wave wave, float phase, float duty, NoiseSource& noise) {
  switch (wave) {
    case Wave::Sine:
      return std::sin(phase * kTwoPi);
    case Wave::Square:
      return phase < duty ? 1.0f : -1.0f;
    case Wave::Triangle:
      return phase < 0.5f ? 4 * phase - 1 : 3 - 4 * phase;
    case Wave::Saw:
      return 2 * phase - 1;
    case Wave::Noise:
      return noise.Next();
  }
  return 0;
}

float Finite(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

// Levels are set by the clip's wanted peak when it has one; a sum louder than full scale is
// brought down rather than clipped.
std::vector<int16_t> Finish(const std::vector<float>& mix, float wanted) {
  float peak = 0;
  for (float v : mix) peak = std::max(peak, std::fabs(v));
  const float target = std::isfinite(wanted) && wanted > 0 ? std::min(wanted, 0.98f) : 0.0f;
  float gain = target > 0 && peak > 0 ? target / peak : 1.0f;
  if (peak * gain > 0.98f) gain = 0.98f / peak;
  std::vector<int16_t> samples(mix.size());
  for (size_t i = 0; i < mix.size(); ++i) samples[i] = static_cast<int16_t>(std::lround(mix[i] * gain * 32767.0f));
  return samples;
}

int Rate(int sampleRate) { return sampleRate > 0 ? sampleRate : kSampleRate; }

// The tone's numbers as the synthesiser uses them; its length comes from here alone, so the
// length known before rendering is the one rendered.
struct ToneShape {
  float hold, release, attack, decay, sustain, noiseMix, startHz, endHz;
  size_t count;
  ToneShape(const Tone& tone, int sampleRate)
      : hold(std::clamp(Finite(tone.hold, 0), 0.0f, 30.0f)),
        release(std::clamp(Finite(tone.release, 0), 0.0f, 30.0f)),
        attack(std::max(Finite(tone.attack, 0), 0.0f)),
        decay(std::max(Finite(tone.decay, 0), 0.0f)),
        sustain(std::clamp(Finite(tone.sustain, 0), 0.0f, 1.0f)),
        noiseMix(std::clamp(Finite(tone.noise, 0), 0.0f, 1.0f)),
        startHz(std::max(Finite(tone.startHz, 0), 1.0f)),
        endHz(std::max(Finite(tone.endHz, 0), 1.0f)),
        count(static_cast<size_t>((hold + release) * static_cast<float>(sampleRate))) {}
};

std::vector<int16_t> ToneSamples(const Tone& tone, int sampleRate) {
  const ToneShape shape(tone, sampleRate);
  const auto [hold, release, attack, decay, sustain, noiseMix, startHz, endHz, count] = shape;
  std::vector<float> mix(count);
  NoiseSource noise(tone.name);
  float phase = 0;
  const float ratio = std::log(endHz / startHz);
  for (size_t i = 0; i < count; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(sampleRate);
    const float sweep = hold > 0 ? std::min(t / hold, 1.0f) : 1.0f;
    float hz = startHz * std::exp(ratio * sweep);
    if (tone.vibratoDepth != 0) hz *= 1.0f + tone.vibratoDepth * std::sin(kTwoPi * tone.vibratoHz * t);
    float level;
    if (t < attack)
      level = t / attack;
    else if (t < attack + decay)
      level = 1.0f - (1.0f - sustain) * (t - attack) / decay;
    else
      level = sustain;
    if (t >= hold) level *= release > 0 ? std::max(0.0f, 1.0f - (t - hold) / release) : 0.0f;
    const float osc = Oscillator(tone.wave, phase, tone.duty, noise);
    const float value = tone.wave == Wave::Noise ? osc : osc * (1 - noiseMix) + noise.Next() * noiseMix;
    mix[i] = value * level * tone.volume;
    phase += hz / static_cast<float>(sampleRate);
    phase -= std::floor(phase);
  }
  return Finish(mix, tone.peak);
}

// The pattern's notes, step by step, and its length: the longest track's.
struct Score {
  struct Note {
    float hz;  // 0 for a noise hit
    size_t startStep, steps;
  };
  std::vector<std::vector<Note>> notes;  // by track
  float stepLength;                      // in samples
  size_t count;

  Score(const Pattern& pattern, int sampleRate) : notes(pattern.tracks.size()) {
    const float stepsPerSecond = std::clamp(Finite(pattern.stepsPerSecond, 8), 0.5f, 64.0f);
    stepLength = static_cast<float>(sampleRate) / stepsPerSecond;
    size_t totalSteps = 0;
    for (size_t t = 0; t < pattern.tracks.size(); ++t) {
      const Track& track = pattern.tracks[t];
      size_t step = 0;
      std::string_view rest = track.steps;
      while (!rest.empty()) {
        const size_t start = rest.find_first_not_of(' ');
        if (start == std::string_view::npos) break;
        rest.remove_prefix(start);
        const size_t end = std::min(rest.find(' '), rest.size());
        const std::string_view token = rest.substr(0, end);
        rest.remove_prefix(end);
        if (token == "-") {
          if (!notes[t].empty() && notes[t].back().startStep + notes[t].back().steps == step) ++notes[t].back().steps;
        } else if (token != ".") {
          const float hz = track.wave == Wave::Noise ? 0.0f : NoteFrequency(token);
          if (track.wave == Wave::Noise || hz > 0) notes[t].push_back({hz, step, 1});
        }
        ++step;
      }
      totalSteps = std::max(totalSteps, step);
    }
    count = static_cast<size_t>(static_cast<float>(totalSteps) * stepLength);
  }
};

std::vector<int16_t> PatternSamples(const Pattern& pattern, int sampleRate) {
  const Score score(pattern, sampleRate);
  const size_t count = score.count;
  const float stepLength = score.stepLength;
  std::vector<float> mix(count);
  for (size_t t = 0; t < pattern.tracks.size(); ++t) {
    const Track& track = pattern.tracks[t];
    NoiseSource noise(pattern.name + static_cast<char>('A' + t % 26));
    const float releaseSamples = std::max(Finite(track.release, 0), 0.001f) * static_cast<float>(sampleRate);
    for (const Score::Note& note : score.notes[t]) {
      const size_t begin = static_cast<size_t>(static_cast<float>(note.startStep) * stepLength);
      const size_t end =
          std::min(count, static_cast<size_t>(static_cast<float>(note.startStep + note.steps) * stepLength));
      const float length = static_cast<float>(end - begin);
      float phase = 0;
      for (size_t i = begin; i < end; ++i) {
        const float local = static_cast<float>(i - begin);
        const float through = local / length;
        float level = std::max(0.0f, 1.0f - track.decay * local / stepLength);
        level *= std::min(1.0f, local / 32.0f);                      // no click at the start
        level *= std::min(1.0f, (length - local) / releaseSamples);  // nor at the end
        const float hz = note.hz * (1.0f + (track.pitchDrop - 1.0f) * through);
        mix[i] += Oscillator(track.wave, phase, track.duty, noise) * level * track.volume;
        phase += hz / static_cast<float>(sampleRate);
        phase -= std::floor(phase);
      }
    }
  }
  return Finish(mix, pattern.peak);
}

template <typename Recipe>
AudioClipPtr LazyClip(const Recipe& recipe, int sampleRate, size_t frames,
                      std::vector<int16_t> (*render)(const Recipe&, int)) {
  return std::make_shared<AudioClip>(recipe.name, sampleRate, frames,
                                     [recipe, sampleRate, render] { return render(recipe, sampleRate); });
}
}  // namespace

AudioClipPtr Clip(const Tone& tone, int sampleRate) {
  sampleRate = Rate(sampleRate);
  return LazyClip(tone, sampleRate, ToneShape(tone, sampleRate).count, ToneSamples);
}

AudioClipPtr Clip(const Pattern& pattern, int sampleRate) {
  sampleRate = Rate(sampleRate);
  return LazyClip(pattern, sampleRate, Score(pattern, sampleRate).count, PatternSamples);
}

AudioClipPtr Render(const Tone& tone, int sampleRate) {
  auto clip = Clip(tone, sampleRate);
  (void)clip->samples();
  return clip;
}

AudioClipPtr Render(const Pattern& pattern, int sampleRate) {
  auto clip = Clip(pattern, sampleRate);
  (void)clip->samples();
  return clip;
}

}  // namespace Engine::Synth
