#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>

#include "engine/Audio.h"
#include "engine/AudioMix.h"
#include "engine/GameObject.h"
#include "engine/World.h"

using namespace Engine;

namespace {

// A clip holding one value for `seconds`.
AudioClipPtr Flat(const char* name, float value, float seconds, int rate = NullAudioBackend::kRate) {
  auto c = std::make_shared<AudioClip>();
  c->name = name;
  c->sampleRate = rate;
  c->SetSamples(std::vector<int16_t>(static_cast<size_t>(seconds * static_cast<float>(rate)),
                                     static_cast<int16_t>(std::lround(value * 32767))));
  return c;
}

// The same clip, made from its recipe when first read; `renders` counts how often it was made.
AudioClipPtr Lazy(const char* name, float value, float seconds, int& renders) {
  const size_t frames = static_cast<size_t>(seconds * NullAudioBackend::kRate);
  return std::make_shared<AudioClip>(name, NullAudioBackend::kRate, frames, [frames, value, &renders] {
    ++renders;
    return std::vector<int16_t>(frames, static_cast<int16_t>(std::lround(value * 32767)));
  });
}

struct Mixer : testing::Test {
  World world;
  std::shared_ptr<NullAudioBackend> mixer = std::make_shared<NullAudioBackend>();
  void SetUp() override { world.audio().SetBackend(mixer); }
  AudioSource* Music(AudioClipPtr clip, float volume = 1) {
    World::BuildScope scope(world);
    auto* s = world.CreateObject("Music")->AddComponent<AudioSource>();
    s->clip = std::move(clip);
    s->loop = true;
    s->volume = volume;
    s->playOnAwake = true;
    return s;
  }
};

}  // namespace

// The scene (and its music) is built before the sound device opens; the music must then play on
// the device, not on the silent backend it started on.
TEST(AudioSystem, AVoicePlayingBeforeTheDeviceOpensPlaysOnTheDevice) {
  World world;
  AudioSource* music = nullptr;
  {
    World::BuildScope scope(world);
    music = world.CreateObject("Music")->AddComponent<AudioSource>();
    music->clip = Flat("loop", 0.5f, 0.2f);
    music->loop = true;
    music->playOnAwake = true;
  }
  world.Step(1.0f / 60);
  ASSERT_TRUE(music->isPlaying());

  auto device = std::make_shared<NullAudioBackend>();
  world.audio().SetBackend(device);
  EXPECT_EQ(device->voices, 1);
  EXPECT_NEAR(AudioMix::Measure(device->Render(0.5f), NullAudioBackend::kRate).rms, 0.5f, 0.01f);

  music->SetVolume(0);  // the toggle reaches the voice on the new device
  EXPECT_EQ(AudioMix::Measure(device->Render(0.1f), NullAudioBackend::kRate).peak, 0);
  music->SetVolume(1);
  EXPECT_GT(AudioMix::Measure(device->Render(0.1f), NullAudioBackend::kRate).peak, 0.49f);
  music->Stop();
  EXPECT_EQ(device->PlayingCount(), 0u);
}

TEST_F(Mixer, SumsSourcesWithTheirVolumesAndTheOverallVolume) {
  Music(Flat("loop", 0.5f, 0.1f), 0.5f);  // 0.25
  world.Step(1.0f / 60);
  struct Case {
    const char* what;
    float oneShot, scale, master, expected;
  } cases[] = {
      {"music alone", 0, 1, 1, 0.25f},
      {"one-shot over it", 0.5f, 1, 1, 0.75f},
      {"one-shot at a tenth", 0.5f, 0.1f, 1, 0.30f},
      {"overall at half", 0.5f, 1, 0.5f, 0.375f},
      {"overall off", 0.5f, 1, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    world.audio().SetVolume(c.master);
    if (c.oneShot > 0) world.audio().PlayOneShot(Flat("hit", c.oneShot, 0.05f), c.scale);
    const auto out = mixer->Render(0.02f);
    EXPECT_NEAR(out.front(), c.expected, 0.002f);
    mixer->Render(0.1f);  // the one-shot ends
  }
}

TEST_F(Mixer, OneShotsEndLoopsWrapAndAnotherRateIsResampled) {
  world.audio().PlayOneShot(Flat("short", 0.5f, 0.1f, 11025), 1);
  auto out = mixer->Render(0.2f);
  EXPECT_NEAR(out[static_cast<size_t>(0.09f * NullAudioBackend::kRate)], 0.5f, 0.002f);
  EXPECT_EQ(out[static_cast<size_t>(0.12f * NullAudioBackend::kRate)], 0);
  EXPECT_EQ(mixer->PlayingCount(), 0u);

  Music(Flat("loop", 0.3f, 0.05f));
  world.Step(1.0f / 60);
  const auto level = AudioMix::Measure(mixer->Render(1.0f), NullAudioBackend::kRate);
  EXPECT_NEAR(level.rms, 0.3f, 0.005f);  // no gap where it wraps
}

TEST_F(Mixer, PausedHoldsEverySoundUntilTheLastHolderLetsGo) {
  Music(Flat("loop", 0.5f, 0.1f));
  world.Step(1.0f / 60);
  const int ad = 0;
  world.SetPaused(true);               // the app lost focus
  world.audio().SetPaused(true, &ad);  // and an advertisement covers the game
  EXPECT_EQ(AudioMix::Measure(mixer->Render(0.1f), NullAudioBackend::kRate).peak, 0);
  world.SetPaused(false);
  EXPECT_EQ(AudioMix::Measure(mixer->Render(0.1f), NullAudioBackend::kRate).peak, 0);
  world.audio().SetPaused(false, &ad);
  EXPECT_GT(AudioMix::Measure(mixer->Render(0.1f), NullAudioBackend::kRate).peak, 0.49f);

  // Game time held (a full-screen advertisement) holds the sound with it.
  world.HoldTime("ad", true);
  EXPECT_EQ(AudioMix::Measure(mixer->Render(0.1f), NullAudioBackend::kRate).peak, 0);
  world.HoldTime("ad", false);
  EXPECT_GT(AudioMix::Measure(mixer->Render(0.1f), NullAudioBackend::kRate).peak, 0.49f);

  // A device opened while paused starts paused.
  world.audio().SetPaused(true, &ad);
  auto device = std::make_shared<NullAudioBackend>();
  world.audio().SetBackend(device);
  EXPECT_TRUE(device->paused());
}

TEST_F(Mixer, BadClipsAndVolumesPlayNothingAndNeverFail) {
  auto empty = std::make_shared<AudioClip>();
  auto noRate = Flat("x", 0.5f, 0.1f);
  std::const_pointer_cast<AudioClip>(noRate)->sampleRate = 0;
  world.audio().PlayOneShot(nullptr, 1);
  world.audio().PlayOneShot(empty, 1);
  world.audio().PlayOneShot(noRate, 1);
  world.audio().PlayOneShot(Flat("nan", 0.5f, 0.1f), NAN);
  world.audio().PlayOneShot(Flat("neg", 0.5f, 0.1f), -3);
  world.audio().SetVolume(NAN);
  EXPECT_EQ(AudioMix::Measure(mixer->Render(0.2f), NullAudioBackend::kRate).peak, 0);
  EXPECT_EQ(mixer->Render(-1.0f).size(), 0u);
  EXPECT_EQ(mixer->Render(NAN).size(), 0u);
}

TEST(AudioMix, MeasuresInDecibelsAndWritesAWave) {
  std::vector<float> tone(22050);
  for (size_t i = 0; i < tone.size(); ++i) tone[i] = 0.5f * std::sin(static_cast<float>(i) * 0.1f);
  const auto level = AudioMix::Measure(tone, 22050);
  EXPECT_NEAR(AudioMix::Dbfs(level.peak), -6.02f, 0.05f);
  EXPECT_NEAR(AudioMix::Dbfs(level.rms), -9.03f, 0.05f);
  EXPECT_NEAR(level.loudest, level.rms, 0.01f);
  EXPECT_EQ(AudioMix::Dbfs(0), -120);

  const std::string path = testing::TempDir() + "krv_mix.wav";
  std::string error;
  ASSERT_TRUE(AudioMix::WriteWav(path, {0.5f, -2.0f, 0}, 22050, error)) << error;
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), {});
  ASSERT_EQ(bytes.size(), 44u + 6u);
  EXPECT_EQ(bytes.substr(0, 4), "RIFF");
  EXPECT_EQ(static_cast<int16_t>(static_cast<uint8_t>(bytes[46]) | (static_cast<uint8_t>(bytes[47]) << 8)), -32767);
  std::remove(path.c_str());
  EXPECT_FALSE(AudioMix::WriteWav("/nonexistent-dir/x.wav", {0}, 22050, error));
  EXPECT_NE(error.find("/nonexistent-dir/x.wav"), std::string::npos);
}

// Two walls brushed in one physics step ask for the same clip twice, and the pieces of one wall
// leave the near-miss zone a step or two apart; stacked, the copies clipped the mix. A copy
// within the retrigger window plays only when it is louder; after it, the clip plays again.
TEST_F(Mixer, TheSameClipAskedForAgainAtOnceIsNotStacked) {
  constexpr float kFrameSeconds = 1.0f / 60;
  const int window = static_cast<int>(std::ceil(AudioSystem::kRetrigger / kFrameSeconds));  // frames
  struct Case {
    const char* what;
    int framesLater;     // between the first copy and the second
    float secondVolume;  // the first plays at 1
    bool secondPlays;
  };
  const Case cases[] = {
      {"in the same frame", 0, 1, false},
      {"in the next frame", 1, 1, false},
      {"quieter, in the next frame", 1, 0.5f, false},
      {"louder, in the same frame", 0, 1.5f, true},
      {"louder, in the next frame", 1, 1.5f, true},
      {"a frame before the window ends", window - 1, 1, false},
      {"once the window is over", window, 1, true},
  };
  const auto hit = Flat("hit", 0.4f, 0.5f);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    World w;
    auto device = std::make_shared<NullAudioBackend>();
    w.audio().SetBackend(device);
    w.Step(kFrameSeconds);
    w.audio().PlayOneShot(hit, 1);
    for (int i = 0; i < c.framesLater; ++i) w.Step(kFrameSeconds);
    w.audio().PlayOneShot(hit, c.secondVolume);
    EXPECT_EQ(device->PlayingCount(), c.secondPlays ? 2u : 1u);
  }

  // Another clip in the same frame plays beside it.
  world.Step(kFrameSeconds);
  world.audio().PlayOneShot(hit, 1);
  world.audio().PlayOneShot(hit, 1);
  world.audio().PlayOneShot(Flat("other", 0.3f, 0.1f), 1);
  EXPECT_NEAR(mixer->Render(0.01f).front(), 0.7f, 0.002f);

  // While sound is held the window does not run out: the copy asked for on resuming is the same
  // moment to the ear.
  for (int i = 0; i < window; ++i) world.Step(kFrameSeconds);
  mixer->Render(0.5f);
  world.audio().PlayOneShot(hit, 1);
  EXPECT_EQ(mixer->PlayingCount(), 1u);
  world.audio().SetPaused(true, this);
  for (int i = 0; i < 2 * window; ++i) world.Step(kFrameSeconds);
  world.audio().SetPaused(false, this);
  world.audio().PlayOneShot(hit, 1);
  EXPECT_EQ(mixer->PlayingCount(), 1u);
  for (int i = 0; i < window; ++i) world.Step(kFrameSeconds);
  world.audio().PlayOneShot(hit, 1);
  EXPECT_EQ(mixer->PlayingCount(), 2u);
}

// Clips are made (synthesised) when a backend first reads their samples: starting a voice or a
// one-shot, moving voices to another backend, or a paused mix makes nothing. Once made, a clip
// is never made again, and it sounds as the same clip made from samples.
TEST_F(Mixer, AClipIsMadeWhenTheMixFirstReadsItAndOnlyOnce) {
  int loopRenders = 0, hitRenders = 0;
  const auto loop = Lazy("loop", 0.5f, 0.1f, loopRenders);
  const auto hit = Lazy("hit", 0.25f, 0.05f, hitRenders);
  EXPECT_NEAR(loop->length(), 0.1f, 1e-4f);  // known before it is made
  EXPECT_FALSE(loop->rendered());
  const int before = AudioClip::RenderCount();

  Music(loop);
  world.Step(1.0f / 60);
  world.audio().PlayOneShot(hit, 1);
  auto device = std::make_shared<NullAudioBackend>();
  world.audio().SetBackend(device);  // the music moves on to it
  world.audio().SetPaused(true);
  EXPECT_EQ(AudioMix::Measure(device->Render(0.1f), NullAudioBackend::kRate).peak, 0);
  EXPECT_EQ(loopRenders + hitRenders, 0);
  EXPECT_EQ(mixer->PlayingCount(), 1u);  // the one-shot, on the backend it was asked of
  EXPECT_EQ(device->PlayingCount(), 1u);

  world.audio().SetPaused(false);
  EXPECT_NEAR(AudioMix::Measure(device->Render(0.35f), NullAudioBackend::kRate).rms, 0.5f, 0.01f);  // wraps 3 times
  EXPECT_EQ(loopRenders, 1);
  EXPECT_TRUE(loop->rendered());
  EXPECT_EQ(hitRenders, 0);  // still waiting on the mixer nobody reads
  EXPECT_NEAR(mixer->Render(0.02f).front(), 0.25f, 0.002f);
  EXPECT_EQ(hitRenders, 1);

  world.Step(1.0f);  // past the retrigger window
  world.audio().PlayOneShot(hit, 1);
  EXPECT_NEAR(device->Render(0.02f).front(), 0.75f, 0.002f);  // the hit again, over the music
  EXPECT_EQ(loopRenders, 1);
  EXPECT_EQ(hitRenders, 1);
  EXPECT_EQ(AudioClip::RenderCount(), before + 2);
  EXPECT_EQ(loop->samples().size(), loop->frames());
}
