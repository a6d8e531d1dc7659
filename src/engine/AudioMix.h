#pragma once
// Measuring a rendered mix (peak, RMS, the loudest short window, in dBFS) and writing it out as
// a wave file, so that levels can be checked by tests and by ear.

#include <cstddef>
#include <string>
#include <vector>

namespace Engine::AudioMix {

struct Level {
  float peak = 0;     // largest magnitude, 1 is full scale
  float rms = 0;      // over the whole span
  float loudest = 0;  // RMS of the loudest window (50 ms unless asked otherwise)
};

[[nodiscard]] Level Measure(const std::vector<float>& samples, int rate, float window = 0.05f);
// 20·log10(v); silence reads as -120.
[[nodiscard]] float Dbfs(float v);
// 16-bit mono PCM; values beyond ±1 are limited. False (with the reason) when it cannot write.
bool WriteWav(const std::string& path, const std::vector<float>& samples, int rate, std::string& error);

}  // namespace Engine::AudioMix
