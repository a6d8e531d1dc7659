#include "platform/Audio.h"

#include "platform/World.h"

namespace Engine {

AudioSystem::AudioSystem() : backend_(std::make_shared<NullAudioBackend>()) {}

void AudioSystem::SetBackend(std::shared_ptr<AudioBackend> backend) {
  backend_ = backend ? std::move(backend) : std::make_shared<NullAudioBackend>();
  backend_->SetMasterVolume(volume_);
}

void AudioSystem::SetVolume(float v) {
  volume_ = v < 0 ? 0 : (v > 1 ? 1 : v);
  backend_->SetMasterVolume(volume_);
}

void AudioSource::Awake() {
  // An object already destroyed on creation (a newcomer giving way to a survivor) stays silent:
  // its voice would only start and stop again at the end of the frame, a click.
  if (playOnAwake && !gameObject()->IsDestroyed()) Play();
}

void AudioSource::OnDisable() { Stop(); }
void AudioSource::OnDestroy() { Stop(); }

void AudioSource::PlayOneShot(const AudioClipPtr& c, float volumeScale) {
  if (!c) return;
  ++oneShotCount;
  auto& audio = world().audio();
  if (audio.keepLog) audio.log.push_back({c->name, volume * volumeScale});
  audio.backend().PlayOneShot(c, volume * volumeScale);
}

void AudioSource::Play() {
  Stop();
  if (!clip) return;
  voice_ = world().audio().backend().PlayVoice(clip, volume, loop);
}

void AudioSource::Stop() {
  if (voice_ && World::HasCurrent()) world().audio().backend().StopVoice(voice_);
  voice_ = 0;
}

void AudioSource::SetVolume(float v) {
  volume = v;
  if (voice_) world().audio().backend().SetVoiceVolume(voice_, v);
}

}  // namespace Engine
