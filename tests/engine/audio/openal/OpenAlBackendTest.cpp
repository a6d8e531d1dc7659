// Sound through OpenAL Soft's null device (ALSOFT_DRIVERS=null): what the game asks of the
// backend reaches OpenAL, and nothing a clip or a call can hold crashes it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "engine/Audio.h"
#include "engine/World.h"
#include "engine/audio/openal/OpenAlBackend.h"

namespace Engine {
namespace {

AudioClipPtr Tone(int samples) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = "tone";
  clip->SetSamples(std::vector<int16_t>(static_cast<size_t>(samples), 1000));
  return clip;
}

class OpenAlBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("ALSOFT_DRIVERS", "null", 0);  // a machine without a sound card still has this device
    backend_ = OpenAlBackend::Open();
    ASSERT_NE(backend_, nullptr);
  }
  std::shared_ptr<OpenAlBackend> backend_;
};

TEST_F(OpenAlBackendTest, OneShotsShareOneBufferPerClipAndVoicesPauseAndStop) {
  auto clip = Tone(22050);
  backend_->PlayOneShot(clip, 0.5f);
  backend_->PlayOneShot(clip, 0.1f);
  EXPECT_EQ(backend_->BufferCount(), 1u);
  int music = backend_->PlayVoice(Tone(4410), 0.8f, true);
  ASSERT_GT(music, 0);
  EXPECT_GE(backend_->PlayingSources(), 1);
  backend_->SetPaused(true);
  EXPECT_GE(backend_->PausedSources(), 1u);
  backend_->SetPaused(false);
  EXPECT_EQ(backend_->PausedSources(), 0u);
  backend_->StopVoice(music);
  backend_->StopVoice(music);  // twice, and an id never given: nothing happens
  backend_->StopVoice(12345);
  backend_->SetVoiceVolume(12345, 1);
}

// The device takes a clip as a buffer once: that is when the clip is made, and only then.
TEST_F(OpenAlBackendTest, AClipIsMadeWhenItsBufferIsFirstFilledAndOnlyOnce) {
  int renders = 0;
  auto clip = std::make_shared<AudioClip>("lazy", 22050, size_t{2205}, [&renders] {
    ++renders;
    return std::vector<int16_t>(2205, 1000);
  });
  auto empty = std::make_shared<AudioClip>("nothing", 22050, size_t{0}, [&renders] {
    ++renders;
    return std::vector<int16_t>{};
  });
  EXPECT_EQ(renders, 0);
  const int voice = backend_->PlayVoice(clip, 1, true);
  EXPECT_GT(voice, 0);
  EXPECT_EQ(renders, 1);
  backend_->PlayOneShot(clip, 0.5f);
  EXPECT_GT(backend_->PlayVoice(clip, 1, false), 0);
  backend_->PlayOneShot(empty, 1);  // nothing to play: not made either
  EXPECT_EQ(renders, 1);
  EXPECT_EQ(backend_->BufferCount(), 1u);
  backend_->StopVoice(voice);
}

// A clip freed while its sound still plays, and a new clip made where it was: the new one plays
// at once, and the old one's buffer, which OpenAL keeps while a source holds it, is not lost.
TEST_F(OpenAlBackendTest, ANewClipWhereAPlayingOneWasFreedPlaysAtOnce) {
  alignas(AudioClip) unsigned char place[sizeof(AudioClip)];
  auto at = [&place](int samples) {
    auto* clip = new (place) AudioClip("tone", 44100, std::vector<int16_t>(static_cast<size_t>(samples), 1000));
    return std::shared_ptr<AudioClip>(clip, [](AudioClip* c) { c->~AudioClip(); });
  };
  auto first = at(10 * 44100);
  backend_->PlayOneShot(first, 1);
  ASSERT_EQ(backend_->PlayingSources(), 1);
  first.reset();  // ten seconds of it still to play
  auto second = at(10 * 44100);
  backend_->PlayOneShot(second, 1);
  EXPECT_EQ(backend_->PlayingSources(), 2) << "the new clip plays beside the old one's sound";
  EXPECT_EQ(backend_->BufferCount(), 2u) << "the old clip's buffer is kept until its source lets it go";
  second.reset();
}

TEST_F(OpenAlBackendTest, EmptyClipsAndManyOneShotsAreHarmless) {
  EXPECT_EQ(backend_->PlayVoice(Tone(0), 1, true), 0);
  EXPECT_EQ(backend_->PlayVoice(nullptr, 1, false), 0);
  backend_->PlayOneShot(nullptr, 1);
  auto clip = Tone(2205);
  for (int i = 0; i < 3 * OpenAlBackend::kOneShotSources; ++i) backend_->PlayOneShot(clip, 1);  // steals sources
  EXPECT_LE(backend_->PlayingSources(), OpenAlBackend::kOneShotSources);
}

TEST_F(OpenAlBackendTest, TheOverallVolumeIsTheListenersGain) {
  World world;
  world.audio().SetVolume(0.25f);
  world.audio().SetBackend(backend_);  // a new backend takes the volume already set
  EXPECT_FLOAT_EQ(backend_->masterVolume(), 0.25f);
  world.audio().SetVolume(0);
  EXPECT_FLOAT_EQ(backend_->masterVolume(), 0);
  world.audio().SetBackend(nullptr);
}

}  // namespace
}  // namespace Engine
