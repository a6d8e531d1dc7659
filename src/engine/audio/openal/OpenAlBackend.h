#pragma once
// Sound through OpenAL (OpenAL Soft on the desktop, the browser's Web Audio through emscripten):
// one-shots from a small pool of sources, voices owned by audio sources (the music loop), the
// overall volume as the listener's gain. With no sound device Open gives null and says so once
// on stderr; the game then keeps the silent backend.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Audio.h"

namespace Engine {

class OpenAlBackend : public AudioBackend {
 public:
  // Opens the default output device, or null when there is none.
  static std::shared_ptr<OpenAlBackend> Open();
  ~OpenAlBackend() override;
  OpenAlBackend(const OpenAlBackend&) = delete;
  OpenAlBackend& operator=(const OpenAlBackend&) = delete;

  void PlayOneShot(const AudioClipPtr& clip, float volume) override;
  int PlayVoice(const AudioClipPtr& clip, float volume, bool loop) override;
  void StopVoice(int voice) override;
  void SetVoiceVolume(int voice, float volume) override;
  void SetMasterVolume(float volume) override;
  void SetPaused(bool paused) override;

  // Buffers on the device: one per clip, and those of freed clips that a source still holds.
  [[nodiscard]] size_t BufferCount() const { return buffers_.size() + retired_.size(); }
  [[nodiscard]] int PlayingSources() const;  // playing or paused
  [[nodiscard]] int PlayingVoices() const;   // voices (the music) playing now, not paused
  // The browser's AudioContext: "running", "suspended" (until the first tap), "closed"; "native"
  // off the web.
  [[nodiscard]] static std::string ContextState();
  [[nodiscard]] size_t PausedSources() const { return pausedSources_.size(); }
  [[nodiscard]] float masterVolume() const { return master_; }

  static constexpr int kOneShotSources = 24;

 private:
  OpenAlBackend() = default;
  uint32_t Buffer(const AudioClipPtr& clip);
  void SweepBuffers();

  void* device_ = nullptr;
  void* context_ = nullptr;
  struct CachedBuffer {
    std::weak_ptr<const AudioClip> clip;
    uint32_t buffer;
  };
  std::unordered_map<const AudioClip*, CachedBuffer> buffers_;
  std::vector<uint32_t> retired_;  // of freed clips, still held by a source when their address was reused
  std::vector<uint32_t> pool_;
  size_t nextPool_ = 0;
  std::unordered_map<int, uint32_t> voices_;
  int nextVoice_ = 1;
  std::vector<uint32_t> pausedSources_;
  float master_ = 1;
  int playsSinceSweep_ = 0;
};

}  // namespace Engine
