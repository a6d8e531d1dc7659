#pragma once
// Sound: clips (synthesised sample data), audio sources that play one-shots with a volume
// factor or their own clip, and the overall volume. A backend plays them. The default backend is
// a software mixer that plays nothing aloud: a machine without a sound device stays silent and
// keeps running, and tests (or a wave dump) render what a player would hear from it.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace Engine {

// A clip's samples are made when a backend first needs them (a mixer reading them, a device
// taking them as a buffer), not when the clip is made: a scene holds every clip it may play, and
// most of them wait, some for the whole session. Its length is known from the start. A clip may be
// shared by worlds on several threads (a replay verified beside the game); the making is guarded.
class AudioClip {
 public:
  using Renderer = std::function<std::vector<int16_t>()>;

  AudioClip() = default;
  AudioClip(std::string name, int sampleRate, std::vector<int16_t> samples);
  // `frames` is the number of samples `render` gives; it is called once, on first need.
  AudioClip(std::string name, int sampleRate, size_t frames, Renderer render);

  std::string name;
  int sampleRate = 22050;

  void SetSamples(std::vector<int16_t> samples);
  // Mono; made on the first call.
  [[nodiscard]] const std::vector<int16_t>& samples() const;
  [[nodiscard]] size_t frames() const { return frames_; }
  [[nodiscard]] float length() const { return sampleRate > 0 ? static_cast<float>(frames_) / sampleRate : 0; }
  [[nodiscard]] bool rendered() const;
  // Clips made from their recipe so far in this process.
  [[nodiscard]] static int RenderCount();

 private:
  mutable std::vector<int16_t> samples_;
  mutable Renderer render_;
  size_t frames_ = 0;
};
using AudioClipPtr = std::shared_ptr<const AudioClip>;

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual void PlayOneShot(const AudioClipPtr& clip, float volume) = 0;
  // A looping or one-time voice owned by a source; returns a handle for Stop/SetVolume, 0 when
  // the voice could not start.
  virtual int PlayVoice(const AudioClipPtr& clip, float volume, bool loop) = 0;
  virtual void StopVoice(int voice) = 0;
  virtual void SetVoiceVolume(int voice, float volume) = 0;
  virtual void SetMasterVolume(float volume) = 0;
  virtual void SetPaused(bool /*paused*/) {}
};

// Sums the playing one-shots and voices with their volumes and the overall volume, in mono
// floats at `kRate`. Time only moves on when Render is called; until then nothing is mixed and
// playing costs a list entry. One-shots beyond `kOneShots` replace the oldest, as a device's
// small pool of sources would.
class NullAudioBackend : public AudioBackend {
 public:
  static constexpr int kRate = 22050;
  static constexpr size_t kOneShots = 24;

  void PlayOneShot(const AudioClipPtr& clip, float volume) override;
  int PlayVoice(const AudioClipPtr& clip, float volume, bool loop) override;
  void StopVoice(int voice) override;
  void SetVoiceVolume(int voice, float volume) override;
  void SetMasterVolume(float volume) override { master_ = Math::Clamp01(volume); }
  void SetPaused(bool paused) override { paused_ = paused; }

  // Mixes the next `frames` samples (silence while paused, and then nothing moves on). The sum
  // is not limited, so a mix that would clip shows values beyond ±1.
  void Render(float* out, size_t frames);
  std::vector<float> Render(float seconds);
  [[nodiscard]] size_t PlayingCount() const { return oneShots_.size() + voices_.size(); }
  [[nodiscard]] bool paused() const { return paused_; }

  int oneShots = 0;  // one-shots asked for
  int voices = 0;    // voices started

 private:
  struct Playing {
    AudioClipPtr clip;
    float volume = 1;
    bool loop = false;
    double position = 0;  // in the clip's samples
  };
  static bool Advance(Playing& p, float* out, size_t frames, float gain);
  std::vector<Playing> oneShots_;
  std::map<int, Playing> voices_;
  float master_ = 1;
  bool paused_ = false;
};

class AudioSystem {
 public:
  AudioSystem();
  // Voices playing now (the music loop) go on playing on the new backend.
  void SetBackend(std::shared_ptr<AudioBackend> backend);
  [[nodiscard]] AudioBackend& backend() { return *backend_; }
  // The overall volume (the listener's), 0..1.
  void SetVolume(float v);
  [[nodiscard]] float volume() const { return volume_; }
  // Silences and holds every sound while any holder asks for it (the app losing focus, a
  // full-screen advertisement), and lets it go on from where it was when the last lets go.
  void SetPaused(bool paused, const void* holder = nullptr);
  [[nodiscard]] bool paused() const { return !pausedBy_.empty(); }

  // The same clip asked for again within `kRetrigger` of its last start (two walls brushed at
  // once, the pieces of one wall leaving the near-miss zone a step apart) plays once, unless the
  // new copy is louder: copies that close fuse into one sound to the ear, and stacked they only
  // add up into clipping.
  static constexpr double kRetrigger = 0.06;
  void PlayOneShot(const AudioClipPtr& clip, float volume);
  // Called once a frame with the real time since the last; the clock stands while sound is held.
  void NewFrame(float dt);
  // The handles are the system's own, so that they outlive a change of backend.
  int PlayVoice(const AudioClipPtr& clip, float volume, bool loop);
  void StopVoice(int voice);
  void SetVoiceVolume(int voice, float volume);
  [[nodiscard]] size_t VoiceCount() const { return voices_.size(); }

  // Every one-shot asked for, with its clip name, for tests and the autopilot's log.
  struct Played {
    std::string clip;
    float volume;
  };
  std::vector<Played> log;
  bool keepLog = false;

 private:
  struct Voice {
    AudioClipPtr clip;
    float volume;
    bool loop;
    int backendVoice;
  };
  std::shared_ptr<AudioBackend> backend_;
  std::map<int, Voice> voices_;
  int nextVoice_ = 1;
  std::set<const void*> pausedBy_;
  struct Recent {
    double at;  // on `clock_`
    float volume;
  };
  std::map<AudioClipPtr, Recent> recent_;  // one-shots started within `kRetrigger`
  double clock_ = 0;                       // sound time: real time, standing while held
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
