#include "engine/audio/openal/OpenAlBackend.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#include <stdlib.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

#ifdef __EMSCRIPTEN__
// clang-format off
EM_JS(char*, krv_audio_context_state, (), {
  var ctx = (typeof AL !== 'undefined' && AL.currentCtx) ? AL.currentCtx.audioCtx : null;
  var v = ctx ? ctx.state : 'none';
  var n = lengthBytesUTF8(v) + 1;
  var p = _malloc(n);
  stringToUTF8(v, p, n);
  return p;
});
// clang-format on
#endif

namespace Engine {

namespace {
float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
bool Playing(ALuint s) {
  ALint state = 0;
  alGetSourcei(s, AL_SOURCE_STATE, &state);
  return state == AL_PLAYING || state == AL_PAUSED;
}
}  // namespace

namespace {
// Opening the default device makes the sound libraries below OpenAL report every backend they
// try and fail (ALSA's messages among them) straight on stderr; a machine without sound gets our
// one line instead.
ALCdevice* OpenQuietly() {
#ifdef __EMSCRIPTEN__
  return alcOpenDevice(nullptr);
#else
  setenv("ALSOFT_LOGLEVEL", "0", 0);
  std::fflush(stderr);
  int saved = dup(STDERR_FILENO);
  int null = open("/dev/null", O_WRONLY);
  if (saved >= 0 && null >= 0) dup2(null, STDERR_FILENO);
  ALCdevice* device = alcOpenDevice(nullptr);
  if (saved >= 0) {
    dup2(saved, STDERR_FILENO);
    close(saved);
  }
  if (null >= 0) close(null);
  return device;
#endif
}
}  // namespace

std::shared_ptr<OpenAlBackend> OpenAlBackend::Open() {
  ALCdevice* device = OpenQuietly();
  if (!device) {
    std::fprintf(stderr, "sound: no audio device; playing silently\n");
    return nullptr;
  }
  ALCcontext* context = alcCreateContext(device, nullptr);
  if (!context || !alcMakeContextCurrent(context)) {
    std::fprintf(stderr, "sound: the audio device gave no context; playing silently\n");
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    return nullptr;
  }
  std::shared_ptr<OpenAlBackend> backend(new OpenAlBackend());
  backend->device_ = device;
  backend->context_ = context;
  backend->pool_.resize(kOneShotSources);
  alGenSources(kOneShotSources, backend->pool_.data());
  if (alGetError() != AL_NO_ERROR) backend->pool_.clear();
  alListenerf(AL_GAIN, 1);
  return backend;
}

OpenAlBackend::~OpenAlBackend() {
  for (auto& [id, s] : voices_) {
    alSourceStop(s);
    alDeleteSources(1, &s);
  }
  for (ALuint s : pool_) alSourceStop(s);
  if (!pool_.empty()) alDeleteSources(static_cast<ALsizei>(pool_.size()), pool_.data());
  for (auto& [clip, b] : buffers_) alDeleteBuffers(1, &b.buffer);
  for (ALuint b : retired_) alDeleteBuffers(1, &b);
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(static_cast<ALCcontext*>(context_));
  alcCloseDevice(static_cast<ALCdevice*>(device_));
}

uint32_t OpenAlBackend::Buffer(const AudioClipPtr& clip) {
  if (!clip || clip->frames() == 0 || clip->sampleRate <= 0) return 0;
  if (auto it = buffers_.find(clip.get()); it != buffers_.end()) {
    if (it->second.clip.lock() == clip) return it->second.buffer;
    // A new clip at a freed one's address. The old buffer refuses to go while a source still
    // holds it (the freed clip's sound playing on): it is kept aside and goes at a later sweep.
    alGetError();
    alDeleteBuffers(1, &it->second.buffer);
    if (alGetError() != AL_NO_ERROR) retired_.push_back(it->second.buffer);
    buffers_.erase(it);
  }
  alGetError();  // only this buffer's errors count below
  ALuint b = 0;
  alGenBuffers(1, &b);
  const auto& samples = clip->samples();
  alBufferData(b, AL_FORMAT_MONO16, samples.data(), static_cast<ALsizei>(samples.size() * sizeof(int16_t)),
               clip->sampleRate);
  if (alGetError() != AL_NO_ERROR) {
    alDeleteBuffers(1, &b);
    return 0;
  }
  buffers_[clip.get()] = {clip, b};
  return b;
}

void OpenAlBackend::SweepBuffers() {
  // Buffers of clips that are gone; one still attached to a playing source refuses to go and
  // is tried again next time.
  for (auto it = buffers_.begin(); it != buffers_.end();) {
    if (it->second.clip.expired()) {
      alGetError();
      alDeleteBuffers(1, &it->second.buffer);
      if (alGetError() == AL_NO_ERROR) {
        it = buffers_.erase(it);
        continue;
      }
    }
    ++it;
  }
  std::erase_if(retired_, [](ALuint buffer) {
    alGetError();
    alDeleteBuffers(1, &buffer);
    return alGetError() == AL_NO_ERROR;
  });
}

void OpenAlBackend::PlayOneShot(const AudioClipPtr& clip, float volume) {
  if (pool_.empty()) return;
  ALuint buffer = Buffer(clip);
  if (!buffer) return;
  if (++playsSinceSweep_ > 64) {
    playsSinceSweep_ = 0;
    SweepBuffers();
  }
  // A free source, or else the one that started longest ago.
  ALuint source = pool_[nextPool_];
  for (size_t i = 0; i < pool_.size(); ++i) {
    size_t k = (nextPool_ + i) % pool_.size();
    if (!Playing(pool_[k])) {
      source = pool_[k];
      nextPool_ = k;
      break;
    }
  }
  nextPool_ = (nextPool_ + 1) % pool_.size();
  alSourceStop(source);
  alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
  alSourcei(source, AL_LOOPING, AL_FALSE);
  alSourcef(source, AL_GAIN, std::max(0.0f, volume));
  alSourcePlay(source);
}

int OpenAlBackend::PlayVoice(const AudioClipPtr& clip, float volume, bool loop) {
  ALuint buffer = Buffer(clip);
  if (!buffer) return 0;
  ALuint source = 0;
  alGenSources(1, &source);
  if (alGetError() != AL_NO_ERROR) return 0;
  alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
  alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  alSourcef(source, AL_GAIN, std::max(0.0f, volume));
  alSourcePlay(source);
  int id = nextVoice_++;
  voices_[id] = source;
  return id;
}

void OpenAlBackend::StopVoice(int voice) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  alSourceStop(it->second);
  alDeleteSources(1, &it->second);
  std::erase(pausedSources_, it->second);
  voices_.erase(it);
}

void OpenAlBackend::SetVoiceVolume(int voice, float volume) {
  if (auto it = voices_.find(voice); it != voices_.end()) alSourcef(it->second, AL_GAIN, std::max(0.0f, volume));
}

void OpenAlBackend::SetMasterVolume(float volume) {
  master_ = Clamp01(volume);
  alListenerf(AL_GAIN, master_);
}

void OpenAlBackend::SetPaused(bool paused) {
  if (paused) {
    auto pause = [this](ALuint s) {
      ALint state = 0;
      alGetSourcei(s, AL_SOURCE_STATE, &state);
      if (state == AL_PLAYING) {
        alSourcePause(s);
        pausedSources_.push_back(s);
      }
    };
    for (ALuint s : pool_) pause(s);
    for (auto& [id, s] : voices_) pause(s);
  } else {
    for (ALuint s : pausedSources_) alSourcePlay(s);
    pausedSources_.clear();
  }
}

int OpenAlBackend::PlayingVoices() const {
  int n = 0;
  for (auto& [id, s] : voices_) {
    ALint state = 0;
    alGetSourcei(s, AL_SOURCE_STATE, &state);
    n += state == AL_PLAYING;
  }
  return n;
}

#ifdef __EMSCRIPTEN__
std::string OpenAlBackend::ContextState() {
  char* state = krv_audio_context_state();
  std::string out = state ? state : "none";
  free(state);
  return out;
}
#else
std::string OpenAlBackend::ContextState() { return "native"; }
#endif

int OpenAlBackend::PlayingSources() const {
  int n = 0;
  for (ALuint s : pool_) n += Playing(s);
  for (auto& [id, s] : voices_) n += Playing(s);
  return n;
}

}  // namespace Engine
