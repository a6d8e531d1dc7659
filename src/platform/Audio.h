#pragma once
// Sound: clips (synthesised sample data), audio sources that play one-shots with a volume
// factor or their own clip, and the overall volume. A backend plays them; the null backend
// only counts, so a machine without a sound device stays silent and keeps running.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Component.h"

namespace Engine {

struct AudioClip {
  std::string name;
  int sampleRate = 22050;
  std::vector<int16_t> samples;  // mono
  [[nodiscard]] float length() const { return sampleRate > 0 ? static_cast<float>(samples.size()) / sampleRate : 0; }
};
using AudioClipPtr = std::shared_ptr<const AudioClip>;

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual void PlayOneShot(const AudioClipPtr& clip, float volume) = 0;
  // A looping or one-time voice owned by a source; returns a handle for Stop/SetVolume.
  virtual int PlayVoice(const AudioClipPtr& clip, float volume, bool loop) = 0;
  virtual void StopVoice(int voice) = 0;
  virtual void SetVoiceVolume(int voice, float volume) = 0;
  virtual void SetMasterVolume(float volume) = 0;
  virtual void SetPaused(bool /*paused*/) {}
};

class NullAudioBackend : public AudioBackend {
 public:
  void PlayOneShot(const AudioClipPtr&, float) override { ++oneShots; }
  int PlayVoice(const AudioClipPtr&, float, bool) override { return ++voices; }
  void StopVoice(int) override {}
  void SetVoiceVolume(int, float) override {}
  void SetMasterVolume(float) override {}
  int oneShots = 0;
  int voices = 0;
};

class AudioSystem {
 public:
  AudioSystem();
  void SetBackend(std::shared_ptr<AudioBackend> backend);
  [[nodiscard]] AudioBackend& backend() { return *backend_; }
  // The overall volume (the listener's), 0..1.
  void SetVolume(float v);
  [[nodiscard]] float volume() const { return volume_; }
  // Every one-shot asked for, with its clip name, for tests and the autopilot's log.
  struct Played {
    std::string clip;
    float volume;
  };
  std::vector<Played> log;
  bool keepLog = false;

 private:
  std::shared_ptr<AudioBackend> backend_;
  float volume_ = 1;
};

class AudioSource : public Component {
 public:
  AudioClipPtr clip;
  float volume = 1;
  bool loop = false;
  bool playOnAwake = false;
  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override;
  void PlayOneShot(const AudioClipPtr& c, float volumeScale = 1);
  void Play();
  void Stop();
  void SetVolume(float v);
  [[nodiscard]] bool isPlaying() const { return voice_ != 0; }
  int oneShotCount = 0;

 private:
  int voice_ = 0;
};

}  // namespace Engine
