// The resolution scale's choice, fed with frame times from made-up machines: each frame costs a
// fixed part plus a part that follows the pixels drawn (the square of the scale), as with a
// software renderer, so the choice acts on the times it is then given.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "engine/render/ResolutionScale.h"

namespace Engine::Gfx {
namespace {

using Timing = ResolutionScale::Timing;
constexpr double kFrame = 1000.0 / 60;

// A stretch of frames on one machine: `fixedMs` whatever the scale, `pixelMs` at full scale.
// Every `spikeEvery`-th frame takes `spikeMs` instead (a scene load, a busy neighbour).
struct Phase {
  int frames;
  double fixedMs, pixelMs;
  int spikeEvery = 0;
  double spikeMs = 0;
  // Below this scale the pixel part is a tenth: a cache that suddenly fits, or any cost that
  // does not follow the pixels, so the choice's own forecast is wrong.
  float cliffBelow = 0;
  // What drawing the scene apart and stretching it costs, below full scale.
  double offscreenMs = 0;
};

struct Played {
  std::vector<float> scales;  // after each frame
  std::vector<int> changes;   // frames at which the scale moved
};

Played Play(ResolutionScale& choice, const std::vector<Phase>& phases) {
  Played run;
  int frame = 0;
  for (const Phase& p : phases)
    for (int i = 0; i < p.frames; ++i, ++frame) {
      const double s = choice.scale();
      const double pixels = s < p.cliffBelow ? p.pixelMs / 10 : p.pixelMs;
      double ms = p.fixedMs + pixels * s * s + (s < 1 ? p.offscreenMs : 0);
      if (p.spikeEvery > 0 && i % p.spikeEvery == p.spikeEvery - 1) ms = p.spikeMs;
      // A paced display shows a frame at the next refresh after it is done.
      if (choice.timing() == Timing::Paced) ms = std::ceil(ms / kFrame - 1e-9) * kFrame;
      const float before = choice.scale();
      choice.AddFrame(ms);
      run.scales.push_back(choice.scale());
      if (choice.scale() != before) run.changes.push_back(frame);
    }
  return run;
}

TEST(ResolutionScale, HoldsTheBudgetDownToTheFloorAndComesBackWithoutFlipping) {
  struct Case {
    const char* what;
    Timing timing;
    std::vector<Phase> phases;
    float finalScale;
    int mostChanges;
  };
  const Case cases[] = {
      {"a phone-sized screen with room stays at full scale", Timing::Work, {{1800, 2, 6}}, 1.0f, 0},
      {"a little over the budget: one step, and it stays there", Timing::Work, {{1800, 2, 17}}, 0.85f, 1},
      {"far over: steps of at most a quarter until it fits", Timing::Work, {{1800, 2, 34}}, 0.6f, 2},
      // Full scale is tried after ten seconds there, and twenty more, in case it is the cheaper.
      {"too slow even at the floor: the floor, no lower", Timing::Work, {{1800, 2, 80}}, 0.5f, 6},
      {"the load goes away: back up to full scale", Timing::Work, {{300, 2, 34}, {600, 2, 6}}, 1.0f, 4},
      {"slow frames now and then move nothing", Timing::Work, {{1800, 2, 6, 15, 40}}, 1.0f, 0},
      {"pauses and stalls are not frame costs", Timing::Work, {{1800, 2, 6, 10, 900}}, 1.0f, 0},
      // A minute: the step down and its taking back, then one more try after half a minute.
      {"a stretch that costs more than it saves: back to full scale, tried again ever later",
       Timing::Work,
       {{3600, 2, 17, 0, 0, 0, 15}},
       1.0f,
       4},
      {"stuck over the budget at the floor while full scale has become the cheaper: full scale",
       Timing::Work,
       {{300, 2, 80, 0, 0, 0, 15}, {1500, 2, 17, 0, 0, 0, 15}},
       1.0f,
       3},
      {"paced: the same", Timing::Paced, {{3600, 2, 17, 0, 0, 0, 15}}, 1.0f, 4},
      {"paced: every frame on time stays at full scale", Timing::Paced, {{1800, 2, 10}}, 1.0f, 0},
      // Ten seconds: after eight on time, one try up, taken back.
      {"paced: missed refreshes step down until frames are on time", Timing::Paced, {{600, 2, 17}}, 0.9f, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResolutionScale choice;
    choice.SetTiming(c.timing);
    const Played run = Play(choice, c.phases);
    EXPECT_FLOAT_EQ(run.scales.back(), c.finalScale);
    EXPECT_LE(static_cast<int>(run.changes.size()), c.mostChanges);
    for (float s : run.scales) EXPECT_GE(s, ResolutionScale::kFloor);
    // Each move is judged on half a second of frames drawn at the scale before it.
    for (size_t i = 1; i < run.changes.size(); ++i)
      EXPECT_GE(run.changes[i] - run.changes[i - 1], ResolutionScale::kWindow) << "moves at " << run.changes[i];
  }
}

// Where the forecast is wrong (the frame fits only below a scale that the choice expects to
// have room above), every try up is taken back, and the tries come ever further apart.
TEST(ResolutionScale, AStepUpTakenBackWaitsLongerEachTime) {
  for (Timing timing : {Timing::Work, Timing::Paced}) {
    SCOPED_TRACE(timing == Timing::Work ? "work" : "paced");
    ResolutionScale choice;
    choice.SetTiming(timing);
    const Played run = Play(choice, {{60 * 120, 2, 17, 0, 0, 0.95f}});
    ASSERT_GE(choice.stepsUp(), 2);
    EXPECT_LE(choice.stepsUp(), 8) << "two minutes";
    std::vector<int> ups;
    for (size_t i = 1; i < run.changes.size(); ++i)
      if (run.scales[static_cast<size_t>(run.changes[i])] > run.scales[static_cast<size_t>(run.changes[i - 1])])
        ups.push_back(run.changes[i]);
    ASSERT_GE(ups.size(), 3u);
    EXPECT_GE(ups[2] - ups[1], 2 * (ups[1] - ups[0]) - ResolutionScale::kWindow);
  }
}

TEST(ResolutionScale, AFixedScaleIsKeptWhateverTheFramesTake) {
  struct Case {
    std::optional<float> setting;
    bool fixed;
    float scale;
  };
  const Case cases[] = {
      {0.7f, true, 0.7f},           {1.0f, true, 1.0f},          {0.3f, true, ResolutionScale::kFloor},
      {1.4f, true, 1.0f},           {std::nullopt, false, 0.5f},  // auto: the floor, on this machine
      {std::nanf(""), false, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting ? std::to_string(*c.setting) : "auto");
    ResolutionScale choice;
    choice.SetFixed(c.setting);
    EXPECT_EQ(choice.fixed(), c.fixed);
    Play(choice, {{900, 2, 80}, {900, 1, 2}});
    if (c.fixed) {
      EXPECT_FLOAT_EQ(choice.scale(), c.scale);
      EXPECT_EQ(choice.stepsDown() + choice.stepsUp(), 0);
    }
  }
  // Going back to auto starts from full scale.
  ResolutionScale choice;
  choice.SetFixed(0.6f);
  choice.SetFixed(std::nullopt);
  EXPECT_FLOAT_EQ(choice.scale(), 1.0f);
}

TEST(ResolutionScale, TheStoredPreferenceReadsZeroAndDamageAsAuto) {
  struct Case {
    float stored;
    std::optional<float> fixed;
  };
  const Case cases[] = {{0, std::nullopt},
                        {-1, std::nullopt},
                        {std::nanf(""), std::nullopt},
                        {INFINITY, std::nullopt},
                        {0.75f, 0.75f},
                        {0.2f, ResolutionScale::kFloor},
                        {3, 1.0f}};
  for (const Case& c : cases) EXPECT_EQ(ResolutionScale::FromStored(c.stored), c.fixed) << c.stored;
  EXPECT_EQ(ResolutionScale::Describe(std::nullopt), "auto");
  EXPECT_EQ(ResolutionScale::Describe(0.75f), "0.75");
}

// The frames of a new window size say nothing of the old one's: a half-filled window of slow
// frames is forgotten, not finished with fast ones.
TEST(ResolutionScale, ForgetStartsTheWindowAgain) {
  ResolutionScale choice;
  for (int i = 0; i < ResolutionScale::kWindow - 1; ++i) choice.AddFrame(40);
  choice.Forget();
  for (int i = 0; i < ResolutionScale::kWindow; ++i) choice.AddFrame(5);
  EXPECT_FLOAT_EQ(choice.scale(), 1.0f);
  for (int i = 0; i < ResolutionScale::kWindow; ++i) choice.AddFrame(40);
  EXPECT_LT(choice.scale(), 1.0f);
}

}  // namespace
}  // namespace Engine::Gfx
