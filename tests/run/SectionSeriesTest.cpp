// The section series: which layout, offset and motion each new ring gets. First the series on
// its own over a random stream, then the rings the controller makes from it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "RunFixture.h"
#include "engine/Random.h"
#include "run/SectionSeries.h"

using Korvanta::KRVGameController;
using Korvanta::KRVSection;
using Series = KRVGameController::SectionGenerationSeries;
using RunTest::TestRun;

namespace {

// A record of one ring, taken right after it was made. Series and layout are copies, because the
// controller overwrites its own fields with the next ring; the section pointer still belongs to
// the world.
struct Made {
  Series series;
  KRVGameController::IntPair layout;
  int offset;  // the turn offset given to the ring, in degrees (0..359)
  KRVSection* section;
};

// Rounds before reducing, so a float just under a whole degree does not lose one: 89.9999 gives
// 90. Full turns drop out, 450 giving 90. The 0..359 range holds for offsets that are not
// negative, since % keeps the sign.
int OffsetOf(const KRVSection& s) { return static_cast<int>(std::lround(s.beginRotation)) % 360; }

Made Make(TestRun& r) {
  auto* go = r.gc->CreateSection();
  auto* s = go->GetComponent<KRVSection>();
  return {r.gc->sectionSeries.prevSeries, r.gc->sectionSeries.prevSection, OffsetOf(*s), s};
}

std::vector<Made> MakeMany(TestRun& r, int n) {
  std::vector<Made> out;
  out.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) out.push_back(Make(r));
  return out;
}

// The series of consecutive stretches, with their lengths.
std::vector<std::pair<Series, int>> Stretches(const std::vector<Made>& made) {
  // Counts runs of equal series: A A A B B gives (A, 3), (B, 2). If one series were drawn twice in
  // a row, the two would merge into at least 3 + 3 = 6 rings, past the limit of 5 that the caller
  // checks.
  std::vector<std::pair<Series, int>> out;
  // A stretch is closed when the controller's counter wraps; same-series neighbours never occur.
  for (const auto& m : made) {
    if (out.empty() || out.back().first != m.series) out.emplace_back(m.series, 0);
    out.back().second++;
  }
  return out;
}

}  // namespace

using Korvanta::RingPattern;
using Korvanta::SectionSeries;
using Motion = RingPattern::Motion;

// A replay of the games depends on the draws: which ranges are drawn, how many, in which order.
// Each case replays the expected draws on a second stream of the same seed; both streams must
// then stand at the same place, and the pattern must be made of what was drawn.
TEST(SectionSeriesDraws, EachRingDrawsItsLayoutOffsetAndDirectionInThisOrder) {
  struct Case {
    Series series;
    bool firstOfStretch;  // draws a layout
    std::vector<std::pair<int, int>> draws;
  };
  const Case cases[] = {
      {Series::SimetricMultiHatch, true, {{0, 4}, {0, 2}}},
      {Series::SimetricMultiHatch, false, {{0, 2}}},
      {Series::Toggled, true, {{0, 2}}},
      {Series::Toggled, false, {}},
      {Series::SimetricMultiHatchMoving, false, {{0, 2}, {0, 999}}},
      {Series::SmallHatchMoving, true, {{0, 0}, {-4, 0}}},  // one layout, still drawn
      {Series::simetricSmallHatchMoving, true, {{0, 1}, {0, 4}}},
      {Series::ToggledMoving, false, {}},
      {Series::ToggledRotation, true, {{0, 2}, {0, 7}}},
      {Series::TwoWayRotation, false, {{0, 4}}},
      {Series::PauseRotation, true, {{0, 5}, {0, 4}, {0, 999}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.series));
    SCOPED_TRACE(c.firstOfStretch);
    for (uint64_t seed : {1u, 2u, 77u}) {
      Engine::Random stream(seed), replay(seed);
      SectionSeries series;
      series.currentSeries = c.series;
      series.prevSeries = c.firstOfStretch ? Series::Toggled : c.series;
      if (c.series == Series::Toggled && c.firstOfStretch) series.prevSeries = Series::PauseRotation;
      series.prevSection = {9, 9};
      RingPattern ring = series.Next(stream, 15);
      std::vector<int> drawn;
      for (auto [lo, hi] : c.draws) drawn.push_back(replay.Range(lo, hi));
      EXPECT_EQ(stream.draws(), replay.draws());
      EXPECT_EQ(stream.NextU32(), replay.NextU32()) << "the streams went apart";
      const auto& table = SectionSeries::LayoutsOf(c.series);
      if (c.firstOfStretch) {
        EXPECT_EQ(ring.layout, table[static_cast<size_t>(drawn[0])]);
      } else {
        EXPECT_EQ(ring.layout, (Korvanta::LayoutRow{9, 9})) << "the stretch's layout is kept";
      }
      if (ring.motion != Motion::Still && c.draws.size() > (c.firstOfStretch ? 2u : 1u)) {
        EXPECT_EQ(ring.direction, drawn.back() <= 500 ? 1 : -1);
      }
      EXPECT_EQ(series.prevSeries, c.series);
      EXPECT_EQ(series.prevSection, ring.layout);
    }
  }
}

TEST(SectionSeriesDraws, ASwitchDrawsAnotherSeriesThenTheStretchLength) {
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    Engine::Random stream(seed), replay(seed);
    SectionSeries series;
    series.prevSeries = series.currentSeries = Series::ToggledRotation;
    series.sectionCounter = 3;
    series.nextSwitch = 5;
    series.Placed(stream);  // the fourth ring: no switch, no draw
    EXPECT_EQ(stream.draws(), 0u);
    EXPECT_EQ(series.sectionCounter, 4);
    series.Placed(stream);
    Series next;
    do next = SectionSeries::SeriesList[static_cast<size_t>(replay.Range(0, 8))];
    while (next == Series::ToggledRotation);
    EXPECT_EQ(series.currentSeries, next);
    EXPECT_EQ(series.nextSwitch, replay.Range(3, 5));
    EXPECT_EQ(series.sectionCounter, 0);
    EXPECT_EQ(stream.NextU32(), replay.NextU32());
  }
}

TEST(SectionSeriesPatterns, MotionOfEverySeriesByItsStateAndTheSpeed) {
  constexpr int kRandom = 0;  // either direction, as drawn
  struct Case {
    Series series;
    float moveSpeed;
    int prevRotationSide;
    Motion motion;
    int speed, direction, rotation;
  };
  const Case cases[] = {
      {Series::SimetricMultiHatch, 5, 1, Motion::Still, 0, 0, 0},
      {Series::Toggled, 5, 1, Motion::Still, 0, 0, 0},
      {Series::SimetricMultiHatchMoving, 5, 1, Motion::Rotate, 30, kRandom, 0},
      {Series::SmallHatchMoving, 5, 1, Motion::Rotate, 0, kRandom, 0},  // too slow to turn
      {Series::SmallHatchMoving, 25.7f, 1, Motion::Rotate, 40, kRandom, 0},
      {Series::SmallHatchMoving, 30, 1, Motion::Rotate, 60, kRandom, 0},
      {Series::simetricSmallHatchMoving, 5, -1, Motion::Rotate, 100, 1, 0},
      {Series::ToggledMoving, 5, 1, Motion::Rotate, 100, -1, 0},
      {Series::ToggledMoving, 5, -1, Motion::Rotate, 100, 1, 0},
      {Series::ToggledRotation, 5, 1, Motion::Rotate, 100, -1, 0},
      {Series::TwoWayRotation, 5, -1, Motion::TwoWayRotate, 70, 1, 60},
      {Series::PauseRotation, 5, 1, Motion::PauseRotate, 280, kRandom, 160},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.series));
    std::set<int> directions;
    Engine::Random stream(3);
    for (int i = 0; i < 60; ++i) {
      SectionSeries series;
      series.currentSeries = c.series;
      series.prevRotationSide = c.prevRotationSide;
      RingPattern ring = series.Next(stream, c.moveSpeed);
      EXPECT_EQ(ring.series, c.series);
      EXPECT_EQ(ring.motion, c.motion);
      EXPECT_EQ(ring.speed, c.speed);
      EXPECT_EQ(ring.rotation, c.rotation);
      EXPECT_EQ(series.prevRotationSide, -c.prevRotationSide) << "flips with every ring";
      if (c.series == Series::SmallHatchMoving) {
        EXPECT_EQ(ring.direction, ring.offset == 150 ? -1 : 1) << "away from the widest offset";
      } else if (c.direction != kRandom) {
        EXPECT_EQ(ring.direction, c.direction);
      }
      directions.insert(ring.direction);
    }
    if (c.direction == kRandom && c.motion != Motion::Still) {
      EXPECT_EQ(directions, (std::set<int>{-1, 1}));
    }
  }
}

// The daily flight gives the rings a stream of its own: the same stream seed, the same tunnel,
// and the game's own random source is not drawn from for them.
TEST(SectionSeriesPatterns, RingsFromAStreamOfTheirOwnLeaveTheGamesSourceAlone) {
  TestRun r(5);
  Engine::Random own(20270102), same(20270102);
  r.gc->sectionRandom = &own;
  SectionSeries expected;
  const uint64_t gameDraws = r.world->random().draws();
  for (int i = 0; i < 60; ++i) {
    auto* ring = r.gc->CreateSection()->GetComponent<KRVSection>();
    RingPattern want = expected.Next(same, r.gc->moveSpeed);
    expected.Placed(same);
    EXPECT_EQ(r.gc->sectionSeries.prevSeries, want.series) << i;
    EXPECT_EQ(r.gc->sectionSeries.prevSection, want.layout) << i;
    EXPECT_EQ(OffsetOf(*ring), want.offset % 360) << i;
    EXPECT_EQ(ring->rotate, want.motion != Motion::Still) << i;
    if (ring->rotate) {
      EXPECT_EQ(ring->rotateDirection, want.direction) << i;
    }
  }
  EXPECT_EQ(r.world->random().draws(), gameDraws);
  EXPECT_EQ(own.NextU32(), same.NextU32());
}

TEST(SectionSeries, FirstStretchIsFiveSymmetricRingsSharingOneLayout) {
  for (uint64_t seed : {1, 2, 3, 4, 5}) {
    TestRun r(seed);
    // Six rings, so that the sixth shows the switch to another series. The layout is shared by the
    // first five, but each may have its own offset.
    auto made = MakeMany(r, 6);
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(made[i].series, Series::SimetricMultiHatch);
      EXPECT_EQ(made[i].layout, made[0].layout);
      EXPECT_TRUE(made[i].offset == 0 || made[i].offset == 45 || made[i].offset == 90) << made[i].offset;
      EXPECT_FALSE(made[i].section->rotate);
    }
    EXPECT_NE(made[5].series, Series::SimetricMultiHatch);
  }
}

TEST(SectionSeries, StretchesSwitchEveryThreeToFiveRingsAndNeverRepeatAtOnce) {
  std::set<Series> seen;
  std::set<int> lengths;
  for (uint64_t seed = 1; seed <= 8; ++seed) {
    TestRun r(seed);
    auto made = MakeMany(r, 400);
    auto stretches = Stretches(made);
    stretches.pop_back();  // the last may be cut short
    ASSERT_GT(stretches.size(), 80u);
    EXPECT_EQ(stretches[0].second, 5);
    for (size_t i = 1; i < stretches.size(); ++i) {
      EXPECT_NE(stretches[i].first, stretches[i - 1].first);
      EXPECT_GE(stretches[i].second, 3);
      EXPECT_LE(stretches[i].second, 5);
      lengths.insert(stretches[i].second);
    }
    // Within a stretch, one layout; the first ring of a stretch draws it from the series' table.
    for (size_t i = 1; i < made.size(); ++i)
      if (made[i].series == made[i - 1].series) {
        EXPECT_EQ(made[i].layout, made[i - 1].layout);
      }
    for (const auto& m : made) {
      const auto& table = Korvanta::SectionSeries::LayoutsOf(m.series);
      EXPECT_NE(std::find(table.begin(), table.end(), m.layout), table.end());
      seen.insert(m.series);
    }
  }
  EXPECT_EQ(seen.size(), 9u);
  EXPECT_EQ(lengths, (std::set<int>{3, 4, 5}));
}

TEST(SectionSeries, ToggledOffsetsKeepGrowingAcrossStretches) {
  TestRun r;
  auto make = [&](Series s) {
    r.gc->sectionSeries.currentSeries = s;
    return Make(r);
  };
  std::vector<int> toggled;
  for (Series s : {Series::Toggled, Series::Toggled, Series::Toggled, Series::TwoWayRotation, Series::ToggledMoving,
                   Series::ToggledMoving}) {
    make(s);
    if (s == Series::Toggled || s == Series::ToggledMoving) toggled.push_back(r.gc->sectionSeries.toggledRotation);
  }
  EXPECT_EQ(toggled, (std::vector<int>{90, 180, 270, 360, 450}));
  EXPECT_EQ(r.gc->sectionSeries.prevToggledRotation, 450);
}

TEST(SectionSeries, MotionOfEverySeries) {
  struct Case {
    Series series;
    bool rotate, twoWay, pause;
    int speed;
  } cases[] = {
      {Series::SimetricMultiHatch, false, false, false, 0},
      {Series::Toggled, false, false, false, 0},
      {Series::SimetricMultiHatchMoving, true, false, false, 30},
      {Series::simetricSmallHatchMoving, true, false, false, 100},
      {Series::ToggledMoving, true, false, false, 100},
      {Series::ToggledRotation, true, false, false, 100},
      {Series::TwoWayRotation, true, true, false, 70},
      {Series::PauseRotation, true, false, true, 280},
  };
  for (const auto& c : cases) {
    TestRun r;
    std::set<int> directions;
    for (int i = 0; i < 40; ++i) {
      r.gc->sectionSeries.currentSeries = c.series;
      Made m = Make(r);
      EXPECT_EQ(m.section->rotate, c.rotate) << static_cast<int>(c.series);
      EXPECT_EQ(m.section->twoWayRotate, c.twoWay);
      EXPECT_EQ(m.section->pauseRotate, c.pause);
      if (!c.rotate) continue;
      EXPECT_EQ(m.section->rotateSpeed, c.speed);
      directions.insert(m.section->rotateDirection);
      if (c.twoWay) {
        EXPECT_EQ(m.section->twoWayRotateRotation, 60);
      }
      if (c.pause) {
        EXPECT_FLOAT_EQ(m.section->pauseRotateRotation, 160);
      }
    }
    if (c.series == Series::simetricSmallHatchMoving) {
      EXPECT_EQ(directions, std::set<int>{1});
    } else if (c.rotate) {
      EXPECT_EQ(directions, (std::set<int>{-1, 1})) << static_cast<int>(c.series);
    }
  }
}

TEST(SectionSeries, AlternatingSeriesTurnOddRingsBackwardsAndEvenRingsForwards) {
  for (Series s : {Series::ToggledMoving, Series::ToggledRotation, Series::TwoWayRotation}) {
    TestRun r;
    for (int n = 1; n <= 12; ++n) {
      r.gc->sectionSeries.currentSeries = s;
      Made m = Make(r);
      EXPECT_EQ(m.section->rotateDirection, n % 2 == 1 ? -1 : 1) << static_cast<int>(s) << " ring " << n;
    }
  }
}

TEST(SectionSeries, SmallHatchTurnsWithTheForwardSpeedAndAwayFromTheWideOffset) {
  struct Case {
    float moveSpeed;
    int speed;
  } cases[] = {{5, 0}, {25.7f, 40}, {30, 60}, {9.99f, 0}, {10, 20}};
  for (auto c : cases) {
    TestRun r;
    r.gc->moveSpeed = c.moveSpeed;
    std::set<int> offsets;
    for (int i = 0; i < 60; ++i) {
      r.gc->sectionSeries.currentSeries = Series::SmallHatchMoving;
      Made m = Make(r);
      EXPECT_EQ(m.section->rotateSpeed, c.speed) << c.moveSpeed;
      EXPECT_EQ(m.layout, (KRVGameController::IntPair{2, 10}));
      EXPECT_EQ(m.section->rotateDirection, m.offset == 150 ? -1 : 1) << m.offset;
      offsets.insert(m.offset);
    }
    EXPECT_EQ(offsets, (std::set<int>{70, 90, 110, 130, 150}));
  }
}

TEST(SectionSeries, OffsetsOfEachSeries) {
  struct Case {
    Series series;
    std::set<int> offsets;
  } cases[] = {
      {Series::SimetricMultiHatch, {0, 45, 90}},
      {Series::SimetricMultiHatchMoving, {0, 45, 90}},
      {Series::simetricSmallHatchMoving, {0, 60, 120, 180, 240}},
      {Series::ToggledRotation, {0, 20, 40, 60, 80, 100, 120, 140}},
      {Series::TwoWayRotation, {0, 60, 120, 180, 240}},
      {Series::PauseRotation, {0, 60, 120, 180, 240}},
  };
  for (const auto& c : cases) {
    TestRun r;
    std::set<int> offsets;
    for (int i = 0; i < 120; ++i) {
      r.gc->sectionSeries.currentSeries = c.series;
      offsets.insert(Make(r).offset);
    }
    EXPECT_EQ(offsets, c.offsets) << static_cast<int>(c.series);
  }
}

TEST(SectionSeries, SameLayoutTurnsOnlyWhenMoving) {
  TestRun r;
  r.gc->sectionSeries.currentSeries = Series::Toggled;
  Made still = Make(r);
  r.gc->sectionSeries.currentSeries = Series::ToggledMoving;  // shares the toggled table
  Made moving = Make(r);
  EXPECT_FALSE(still.section->rotate);
  EXPECT_TRUE(moving.section->rotate);
  EXPECT_EQ(moving.section->rotateSpeed, 100);
}
