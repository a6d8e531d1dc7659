#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "engine/audio/SoundSynth.h"

using namespace Engine::Synth;

namespace {
int Peak(const Engine::AudioClip& clip, size_t from, size_t to) {
  int peak = 0;
  for (size_t i = from; i < to && i < clip.samples().size(); ++i)
    peak = std::max(peak, std::abs(int{clip.samples()[i]}));
  return peak;
}
// Zero crossings per second, about twice the pitch of a plain tone.
float Crossings(const Engine::AudioClip& clip, size_t from, size_t to) {
  int n = 0;
  for (size_t i = from + 1; i < to; ++i) n += (clip.samples()[i - 1] < 0) != (clip.samples()[i] < 0);
  return static_cast<float>(n) * static_cast<float>(clip.sampleRate) / static_cast<float>(to - from);
}
}  // namespace

TEST(SoundSynth, NoteNames) {
  struct Case {
    const char* note;
    float hz;
  } cases[] = {{"A4", 440},        {"A3", 220},       {"C4", 261.6256f}, {"F#3", 184.9972f},
               {"Bb5", 932.3275f}, {"c5", 523.2511f}, {"H4", 0},         {"A", 0},
               {"A44", 0},         {".", 0},          {"-", 0}};
  for (const auto& c : cases) EXPECT_NEAR(NoteFrequency(c.note), c.hz, 0.01f) << c.note;
}

TEST(SoundSynth, ToneFollowsItsEnvelopeAndSweep) {
  Tone tone{.name = "sweep",
            .wave = Wave::Sine,
            .startHz = 200,
            .endHz = 800,
            .attack = 0.01f,
            .decay = 0,
            .sustain = 1,
            .hold = 0.4f,
            .release = 0.1f,
            .volume = 0.5f};
  auto clip = Render(tone, 22050);
  ASSERT_EQ(clip->name, "sweep");
  EXPECT_EQ(clip->samples().size(), static_cast<size_t>(0.5f * 22050));
  EXPECT_NEAR(clip->length(), 0.5f, 1e-3f);
  EXPECT_EQ(clip->samples().front(), 0);                                             // the attack starts from silence
  EXPECT_NEAR(Peak(*clip, 2205, 8820), 0.5 * 32767, 400);                            // held at the tone's volume
  EXPECT_LT(Peak(*clip, clip->samples().size() - 20, clip->samples().size()), 400);  // released
  // An exponential glide from 200 to 800 Hz over 0.4 s averages 239 Hz over its first tenth of
  // a second and 676 Hz over its last.
  EXPECT_NEAR(Crossings(*clip, 0, 2205) / 2, 239, 20);
  EXPECT_NEAR(Crossings(*clip, 6615, 8820) / 2, 676, 30);
}

TEST(SoundSynth, SameParametersGiveTheSameClip) {
  Tone hiss{.name = "hiss", .wave = Wave::Square, .noise = 0.5f};
  EXPECT_EQ(Render(hiss)->samples(), Render(hiss)->samples());
  Tone other = hiss;
  other.name = "other";
  EXPECT_NE(Render(hiss)->samples(), Render(other)->samples());  // noise is seeded by the name
}

TEST(SoundSynth, PatternLengthNotesAndSeamlessLoop) {
  Pattern p{.name = "loop",
            .stepsPerSecond = 10,
            .tracks = {{.wave = Wave::Square, .steps = "A4 - . C5 . . . ."},
                       {.wave = Wave::Noise, .steps = ". . . . . x . ."}}};
  auto clip = Render(p, 22050);
  ASSERT_EQ(clip->samples().size(), static_cast<size_t>(0.8f * 22050));
  EXPECT_GT(Peak(*clip, 2205, 4400), 5000);  // the A4 is held into its second step
  EXPECT_LT(Peak(*clip, 4410, 6615), 10);    // silence on the rest
  EXPECT_GT(Peak(*clip, 6615, 8820), 5000);  // C5
  EXPECT_LT(Peak(*clip, 8820, 11025), 10);
  EXPECT_GT(Peak(*clip, 11025, 13230), 1000);  // the noise hit
  EXPECT_LT(Peak(*clip, 13230, 17640), 10);
  EXPECT_LT(std::abs(int{clip->samples().back()}), 200);  // ends near silence: no click on loop
  EXPECT_LT(std::abs(int{clip->samples().front()}), 200);
}

TEST(SoundSynth, NonsenseParametersGiveAShortClipNotACrash) {
  Tone bad{.name = "bad", .startHz = NAN, .endHz = -5, .attack = -1, .hold = INFINITY, .release = -3};
  auto clip = Render(bad, 0);
  EXPECT_EQ(clip->sampleRate, kSampleRate);
  EXPECT_LE(clip->samples().size(), static_cast<size_t>(30 * kSampleRate));
  Pattern empty{.name = "empty", .stepsPerSecond = NAN, .tracks = {}};
  EXPECT_TRUE(Render(empty)->samples().empty());
}

TEST(SoundSynth, AClipThatAsksForAPeakIsScaledToIt) {
  const Track loud{.wave = Wave::Square, .steps = "A4 - C5 -", .volume = 0.9f};
  struct Case {
    const char* what;
    float peak;
    int pattern, tone;  // peaks, of 32767
  } cases[] = {
      {"quieter", 0.25f, 8192, 8192},
      {"louder than it was", 0.5f, 16384, 16384},
      {"beyond full scale: limited", 3, 32112, 32112},
      {"none or nonsense: as made, a sum over full scale limited", NAN, 32112, 6553},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Pattern pattern{.name = "p", .tracks = {loud, loud}, .peak = c.peak};  // two tracks sum over full scale
    pattern.tracks[1].volume = 0.1f;
    auto clip = Render(pattern);
    EXPECT_NEAR(Peak(*clip, 0, clip->samples().size()), c.pattern, 40);
    auto tone = Render(Tone{.name = "t", .sustain = 1, .volume = 0.2f, .peak = c.peak});
    EXPECT_NEAR(Peak(*tone, 0, tone->samples().size()), c.tone, 40);
  }
}

// A clip keeps its recipe and is synthesised on its first read, at exactly the length it gave
// before: routines wait on that length and loops wrap on it. The odd rates and step lengths are
// where a length worked out apart from the rendering would round differently.
TEST(SoundSynth, AClipIsSynthesisedOnFirstReadAtTheLengthItGaveBefore) {
  const Track lead{.wave = Wave::Square, .steps = "A4 - C5 . E5 - - ."};
  const Track hat{.wave = Wave::Noise, .steps = ". x . x . x", .volume = 0.1f};
  struct Case {
    const char* what;
    Engine::AudioClipPtr clip, made;  // made now, for comparison
  };
  auto both = [](const char* what, const auto& recipe, int rate) {
    return Case{what, Clip(recipe, rate), Render(recipe, rate)};
  };
  const Case cases[] = {
      both("tone", Tone{.name = "t", .hold = 0.137f, .release = 0.091f}, kSampleRate),
      both("tone at another rate", Tone{.name = "t", .hold = 0.137f, .release = 0.091f}, 44100),
      both("tone of nothing", Tone{.name = "t", .hold = 0, .release = 0}, kSampleRate),
      both("nonsense tone, no rate", Tone{.name = "bad", .hold = NAN, .release = -3}, 0),
      both("pattern", Pattern{.name = "p", .stepsPerSecond = 7.3f, .tracks = {lead, hat}}, kSampleRate),
      both("pattern at an odd rate", Pattern{.name = "p", .stepsPerSecond = 13, .tracks = {hat, lead}}, 11025),
      both("empty pattern", Pattern{.name = "e", .stepsPerSecond = NAN, .tracks = {}}, kSampleRate),
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(c.clip->rendered());
    EXPECT_EQ(c.clip->sampleRate, c.made->sampleRate);
    const size_t promised = c.clip->frames();
    const float length = c.clip->length();
    const int before = Engine::AudioClip::RenderCount();
    EXPECT_EQ(c.clip->samples(), c.made->samples());
    EXPECT_EQ(c.clip->samples(), c.clip->samples());
    EXPECT_EQ(Engine::AudioClip::RenderCount(), before + 1);
    EXPECT_EQ(c.clip->samples().size(), promised);
    EXPECT_EQ(c.clip->length(), length);
    EXPECT_TRUE(c.clip->rendered());
  }
}
