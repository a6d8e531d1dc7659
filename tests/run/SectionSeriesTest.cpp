// The section series: which layout, offset and motion each new ring gets.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "RunFixture.h"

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
  // CreateSection has to run first: only afterwards do prevSeries and prevSection describe the
  // ring just made.
  auto* go = r.gc->CreateSection();
  auto* s = go->GetComponent<KRVSection>();
  return {r.gc->prevSeries, r.gc->prevSection, OffsetOf(*s), s};
}

// The rings are made back to back without stepping the world, so no time passes and no ring turns
// between them.
std::vector<Made> MakeMany(TestRun& r, int n) {
  std::vector<Made> out;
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
    // Stretches of five throughout would give 400 / 5 = 80, or 79 without the last, so passing 80
    // needs shorter ones among them. An average of four gives about 100.
    ASSERT_GT(stretches.size(), 80u);
    EXPECT_EQ(stretches[0].second, 5);
    for (size_t i = 1; i < stretches.size(); ++i) {
      EXPECT_NE(stretches[i].first, stretches[i - 1].first);
      EXPECT_GE(stretches[i].second, 3);
      EXPECT_LE(stretches[i].second, 5);
      // The opening stretch has a fixed length and is not collected, so the 5 expected at the end
      // must come from a later stretch.
      lengths.insert(stretches[i].second);
    }
    // Within a stretch, one layout; the first ring of a stretch draws it from the series' table.
    for (size_t i = 1; i < made.size(); ++i)
      if (made[i].series == made[i - 1].series) {
        EXPECT_EQ(made[i].layout, made[i - 1].layout);
      }
    for (const auto& m : made) {
      const auto& table = r.gc->LayoutsOf(m.series);
      EXPECT_NE(std::find(table.begin(), table.end(), m.layout), table.end());
      seen.insert(m.series);
    }
  }
  // Nine is the eight series of the motion table below plus SmallHatchMoving; they are gathered
  // over all eight seeds, not within one run.
  EXPECT_EQ(seen.size(), 9u);
  EXPECT_EQ(lengths, (std::set<int>{3, 4, 5}));
}

TEST(SectionSeries, ToggledOffsetsKeepGrowingAcrossStretches) {
  TestRun r;
  auto make = [&](Series s) {
    // Set before each ring, because the controller changes the series by itself when a stretch
    // ends.
    r.gc->currentSeries = s;
    return Make(r);
  };
  std::vector<int> toggled;
  for (Series s : {Series::Toggled, Series::Toggled, Series::Toggled, Series::TwoWayRotation, Series::ToggledMoving,
                   Series::ToggledMoving}) {
    make(s);
    // Reads the controller's running total rather than Made's offset, which would fold 360 to 0
    // and 450 to 90 and hide the growth. The TwoWayRotation ring in between adds nothing: 270 is
    // followed by 360.
    if (s == Series::Toggled || s == Series::ToggledMoving) toggled.push_back(r.gc->toggledRotation);
  }
  EXPECT_EQ(toggled, (std::vector<int>{90, 180, 270, 360, 450}));
  EXPECT_EQ(r.gc->prevToggledRotation, 450);
}

// SmallHatchMoving is not in this table because its speed depends on the forward speed; it has its
// own test below.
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
      r.gc->currentSeries = c.series;
      Made m = Make(r);
      EXPECT_EQ(m.section->rotate, c.rotate) << static_cast<int>(c.series);
      EXPECT_EQ(m.section->twoWayRotate, c.twoWay);
      EXPECT_EQ(m.section->pauseRotate, c.pause);
      // Rings that stand still are checked for their flags alone, so the speed of 0 in the first
      // two rows is never compared.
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
    // This series turns forwards only. The other moving ones must show both directions within the
    // forty rings.
    if (c.series == Series::simetricSmallHatchMoving) {
      EXPECT_EQ(directions, std::set<int>{1});
    } else if (c.rotate) {
      EXPECT_EQ(directions, (std::set<int>{-1, 1})) << static_cast<int>(c.series);
    }
  }
}

TEST(SectionSeries, AlternatingSeriesTurnOddRingsBackwardsAndEvenRingsForwards) {
  for (Series s : {Series::ToggledMoving, Series::ToggledRotation, Series::TwoWayRotation}) {
    // A new controller for each series starts the count again, so ring 1 is odd and expects -1,
    // and ring 2 expects 1.
    TestRun r;
    for (int n = 1; n <= 12; ++n) {
      r.gc->currentSeries = s;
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
      r.gc->currentSeries = Series::SmallHatchMoving;
      Made m = Make(r);
      EXPECT_EQ(m.section->rotateSpeed, c.speed) << c.moveSpeed;
      EXPECT_EQ(m.layout, (KRVGameController::IntPair{2, 10}));
      // Only the widest offset, 150, turns backwards; 70 to 130 turn forwards.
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
  // Comparing whole sets checks both ways: no offset outside the list occurs, and each listed one
  // turns up within 120 rings. The default seed is fixed, so the draws repeat from run to run. The
  // two toggled series are left out because their offset keeps growing.
  for (const auto& c : cases) {
    TestRun r;
    std::set<int> offsets;
    for (int i = 0; i < 120; ++i) {
      r.gc->currentSeries = c.series;
      offsets.insert(Make(r).offset);
    }
    EXPECT_EQ(offsets, c.offsets) << static_cast<int>(c.series);
  }
}

TEST(SectionSeries, SameLayoutTurnsOnlyWhenMoving) {
  TestRun r;
  r.gc->currentSeries = Series::Toggled;
  Made still = Make(r);
  r.gc->currentSeries = Series::ToggledMoving;  // shares the toggled table
  Made moving = Make(r);
  // Checked after the second ring was made, so this also shows that making a moving ring leaves
  // the earlier one still.
  EXPECT_FALSE(still.section->rotate);
  EXPECT_TRUE(moving.section->rotate);
  EXPECT_EQ(moving.section->rotateSpeed, 100);
}
