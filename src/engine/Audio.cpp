#include "engine/Audio.h"

#include <atomic>
#include <cmath>
#include <mutex>
#include <utility>

#include "engine/World.h"

namespace Engine {

namespace {
float NonNegative(float v) { return std::isfinite(v) && v > 0 ? v : 0; }
bool Playable(const AudioClipPtr& clip) { return clip && clip->frames() > 0 && clip->sampleRate > 0; }
std::atomic<int> renders{0};
std::recursive_mutex rendering;  // the lazy making of every clip (a recipe may read another clip)
}  // namespace

// ---- Clips.

AudioClip::AudioClip(std::string name, int sampleRate, std::vector<int16_t> samples)
    : name(std::move(name)), sampleRate(sampleRate) {
  SetSamples(std::move(samples));
}

AudioClip::AudioClip(std::string name, int sampleRate, size_t frames, Renderer render)
    : name(std::move(name)), sampleRate(sampleRate), render_(std::move(render)), frames_(frames) {}

void AudioClip::SetSamples(std::vector<int16_t> samples) {
  samples_ = std::move(samples);
  frames_ = samples_.size();
  render_ = nullptr;
}

const std::vector<int16_t>& AudioClip::samples() const {
  std::lock_guard lock(rendering);
  if (render_) {
    auto render = std::move(render_);
    render_ = nullptr;
    samples_ = render();
    ++renders;
  }
  return samples_;
}

bool AudioClip::rendered() const {
  std::lock_guard lock(rendering);
  return !render_;
}

int AudioClip::RenderCount() { return renders; }

// ---- The software mixer.

void NullAudioBackend::PlayOneShot(const AudioClipPtr& clip, float volume) {
  ++oneShots;
  if (!Playable(clip)) return;
  if (oneShots_.size() >= kOneShots) oneShots_.erase(oneShots_.begin());
  oneShots_.push_back({clip, NonNegative(volume), false, 0});
}

int NullAudioBackend::PlayVoice(const AudioClipPtr& clip, float volume, bool loop) {
  const int id = ++voices;
  if (Playable(clip)) voices_[id] = {clip, NonNegative(volume), loop, 0};
  return id;
}

void NullAudioBackend::StopVoice(int voice) { voices_.erase(voice); }

void NullAudioBackend::SetVoiceVolume(int voice, float volume) {
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.volume = NonNegative(volume);
}

bool NullAudioBackend::Advance(Playing& p, float* out, size_t frames, float gain) {
  const auto& samples = p.clip->samples();
  const double size = static_cast<double>(samples.size());
  const double step = static_cast<double>(p.clip->sampleRate) / kRate;
  const float scale = gain * p.volume / 32768.0f;
  for (size_t i = 0; i < frames; ++i) {
    if (p.position >= size) {
      if (!p.loop) return false;
      p.position = std::fmod(p.position, size);
    }
    // Linear between neighbours; a loop's last sample leads into its first.
    const size_t k = static_cast<size_t>(p.position);
    const float frac = static_cast<float>(p.position - static_cast<double>(k));
    const size_t next = k + 1 < samples.size() ? k + 1 : (p.loop ? 0 : k);
    const float value = static_cast<float>(samples[k]) * (1 - frac) + static_cast<float>(samples[next]) * frac;
    out[i] += value * scale;
    p.position += step;
  }
  return p.loop || p.position < size;
}

void NullAudioBackend::Render(float* out, size_t frames) {
  for (size_t i = 0; i < frames; ++i) out[i] = 0;
  if (paused_) return;
  for (auto it = oneShots_.begin(); it != oneShots_.end();)
    it = Advance(*it, out, frames, master_) ? it + 1 : oneShots_.erase(it);
  for (auto it = voices_.begin(); it != voices_.end();)
    it = Advance(it->second, out, frames, master_) ? std::next(it) : voices_.erase(it);
}

std::vector<float> NullAudioBackend::Render(float seconds) {
  const float frames = std::isfinite(seconds) && seconds > 0 ? seconds * kRate : 0;
  std::vector<float> out(static_cast<size_t>(std::lround(frames)));
  Render(out.data(), out.size());
  return out;
}

// ---- The system.

AudioSystem::AudioSystem() : backend_(std::make_shared<NullAudioBackend>()) {}

void AudioSystem::SetBackend(std::shared_ptr<AudioBackend> backend) {
  // The scene is usually built (and its music started) before the sound device is opened.
  for (auto& [id, v] : voices_)
    if (v.backendVoice) backend_->StopVoice(v.backendVoice);
  backend_ = backend ? std::move(backend) : std::make_shared<NullAudioBackend>();
  backend_->SetMasterVolume(volume_);
  backend_->SetPaused(paused());
  for (auto& [id, v] : voices_) v.backendVoice = backend_->PlayVoice(v.clip, v.volume, v.loop);
}

void AudioSystem::SetVolume(float v) {
  volume_ = std::isfinite(v) ? Math::Clamp01(v) : 0;
  backend_->SetMasterVolume(volume_);
}

void AudioSystem::SetPaused(bool paused, const void* holder) {
  const bool was = this->paused();
  if (paused)
    pausedBy_.insert(holder);
  else
    pausedBy_.erase(holder);
  if (was != this->paused()) backend_->SetPaused(this->paused());
}

void AudioSystem::PlayOneShot(const AudioClipPtr& clip, float volume) {
  if (!clip) return;
  if (keepLog) log.push_back({clip->name, volume});
  const float v = NonNegative(volume);
  auto [it, first] = recent_.try_emplace(clip, Recent{clock_, v});
  if (!first) {
    if (v <= it->second.volume) return;
    it->second = {clock_, v};  // the louder copy; the quieter one just started is lost under it
  }
  backend_->PlayOneShot(clip, v);
}

void AudioSystem::NewFrame(float dt) {
  if (paused() || !std::isfinite(dt) || dt <= 0) return;
  clock_ += dt;
  // A little short of the window, so that a clip asked for every `kRetrigger` plays every time.
  std::erase_if(recent_, [this](const auto& r) { return clock_ - r.second.at >= kRetrigger - 1e-6; });
}

int AudioSystem::PlayVoice(const AudioClipPtr& clip, float volume, bool loop) {
  if (!clip) return 0;
  const int id = nextVoice_++;
  voices_[id] = {clip, NonNegative(volume), loop, backend_->PlayVoice(clip, NonNegative(volume), loop)};
  return id;
}

void AudioSystem::StopVoice(int voice) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  if (it->second.backendVoice) backend_->StopVoice(it->second.backendVoice);
  voices_.erase(it);
}

void AudioSystem::SetVoiceVolume(int voice, float volume) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  it->second.volume = NonNegative(volume);
  if (it->second.backendVoice) backend_->SetVoiceVolume(it->second.backendVoice, it->second.volume);
}

// ---- Sources.

void AudioSource::Awake() {
  // An object already destroyed on creation (a newcomer giving way to a survivor) stays silent:
  // its voice would only start and stop again at the end of the frame, a click.
  if (playOnAwake && !gameObject()->isDestroyed()) Play();
}

void AudioSource::OnDisable() { Stop(); }
void AudioSource::OnDestroy() { Stop(); }

void AudioSource::PlayOneShot(const AudioClipPtr& c, float volumeScale) {
  if (!c) return;
  ++oneShotCount;
  world().audio().PlayOneShot(c, volume * volumeScale);
}

void AudioSource::Play() {
  Stop();
  if (!clip) return;
  voice_ = world().audio().PlayVoice(clip, volume, loop);
}

void AudioSource::Stop() {
  if (voice_) world().audio().StopVoice(voice_);
  voice_ = 0;
}

void AudioSource::SetVolume(float v) {
  volume = v;
  if (voice_) world().audio().SetVoiceVolume(voice_, v);
}

}  // namespace Engine
