#include "engine/AudioMix.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace Engine::AudioMix {

Level Measure(const std::vector<float>& samples, int rate, float window) {
  Level level;
  if (samples.empty()) return level;
  double sum = 0;
  for (float v : samples) {
    level.peak = std::max(level.peak, std::fabs(v));
    sum += static_cast<double>(v) * v;
  }
  level.rms = static_cast<float>(std::sqrt(sum / static_cast<double>(samples.size())));
  // A sliding window, moved a quarter of its length at a time.
  const size_t length = std::clamp<size_t>(
      static_cast<size_t>(std::max(1.0f, window * static_cast<float>(std::max(rate, 1)))), 1, samples.size());
  const size_t hop = std::max<size_t>(1, length / 4);
  for (size_t start = 0; start + length <= samples.size(); start += hop) {
    double s = 0;
    for (size_t i = start; i < start + length; ++i) s += static_cast<double>(samples[i]) * samples[i];
    level.loudest = std::max(level.loudest, static_cast<float>(std::sqrt(s / static_cast<double>(length))));
  }
  return level;
}

float Dbfs(float v) { return v > 1e-6f ? 20.0f * std::log10(v) : -120.0f; }

namespace {
void Put32(std::FILE* f, uint32_t v) {
  const unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                              static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
  std::fwrite(b, 1, 4, f);
}
void Put16(std::FILE* f, uint16_t v) {
  const unsigned char b[2] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
  std::fwrite(b, 1, 2, f);
}
}  // namespace

bool WriteWav(const std::string& path, const std::vector<float>& samples, int rate, std::string& error) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    error = path + ": " + std::strerror(errno);
    return false;
  }
  const uint32_t bytes = static_cast<uint32_t>(samples.size() * 2);
  std::fwrite("RIFF", 1, 4, f);
  Put32(f, 36 + bytes);
  std::fwrite("WAVEfmt ", 1, 8, f);
  Put32(f, 16);
  Put16(f, 1);  // PCM
  Put16(f, 1);  // mono
  Put32(f, static_cast<uint32_t>(rate));
  Put32(f, static_cast<uint32_t>(rate) * 2);
  Put16(f, 2);
  Put16(f, 16);
  std::fwrite("data", 1, 4, f);
  Put32(f, bytes);
  for (float v : samples) {
    const float limited = std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f;
    Put16(f, static_cast<uint16_t>(static_cast<int16_t>(std::lround(limited * 32767.0f))));
  }
  const bool ok = std::fflush(f) == 0 && !std::ferror(f);
  if (std::fclose(f) != 0 || !ok) {
    error = path + ": the wave file could not be written";
    return false;
  }
  return true;
}

}  // namespace Engine::AudioMix
