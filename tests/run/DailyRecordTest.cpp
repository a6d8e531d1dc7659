#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "core/MemorySettings.h"
#include "core/Settings.h"
#include "run/daily/DailyBest.h"
#include "run/daily/DailyDate.h"
#include "run/daily/DailyRecord.h"
#include "run/daily/InputCoder.h"

using namespace Korvanta::Daily;

namespace {

DailyRecord Sample() {
  DailyRecord r;
  r.date = *DailyDate::Parse("2027-01-02");
  r.plane = 3;
  r.score = 17;
  // Quiet stretches, single steps, the largest rolls either way and a trailing quiet stretch.
  r.inputs.assign(400, 0);
  r.inputs[0] = 5;
  r.inputs[1] = -5;
  r.inputs[2] = kMaxRollUnits;
  r.inputs[3] = -kMaxRollUnits;
  for (int i = 100; i < 180; ++i) r.inputs[static_cast<size_t>(i)] = static_cast<int16_t>(i % 7 - 3);
  return r;
}

// Writes a fresh checksum over the header and inputs, so that a case reaches the check it means.
void Reseal(std::vector<uint8_t>& b) {
  uint32_t crc = Crc32(std::span(b).subspan(0, 24));
  crc = Crc32(std::span(b).subspan(kHeaderBytes), crc);
  for (int i = 0; i < 4; ++i) b[24 + static_cast<size_t>(i)] = static_cast<uint8_t>(crc >> (8 * i));
}
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace

TEST(DailyRecord, RoundTripsAndStaysSmall) {
  const DailyRecord r = Sample();
  const std::vector<uint8_t> bytes = Serialize(r);
  ParsedRecord back = Parse(bytes);
  ASSERT_TRUE(back.record) << back.error;
  EXPECT_EQ(back.record->inputs, r.inputs);
  EXPECT_EQ(back.record->date, r.date);
  EXPECT_EQ(back.record->plane, 3);
  EXPECT_EQ(back.record->score, 17u);
  EXPECT_EQ(back.record->simulationVersion, kSimulationVersion);
  // A quiet step costs nothing of its own; 400 steps with 84 rolls fit in about a hundred bytes.
  EXPECT_LT(bytes.size(), kHeaderBytes + 100);

  DailyRecord empty;
  empty.date = r.date;
  ParsedRecord none = Parse(Serialize(empty));
  ASSERT_TRUE(none.record) << none.error;
  EXPECT_EQ(none.record->steps(), 0u);

  DailyRecord longest = r;
  longest.inputs.assign(kMaxSteps, -kMaxRollUnits);
  const auto big = Serialize(longest);
  EXPECT_LE(big.size(), kMaxRecordBytes);
  EXPECT_TRUE(Parse(big).record);
}

TEST(DailyRecord, RefusesDamagedRecordsWithTheirReason) {
  // The checks of the header are the same for both formats; the token cases are format 1's.
  const std::vector<uint8_t> good = SerializeFormat1(Sample());
  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> damage;
    const char* reason;  // a part of the one line
  } cases[] = {
      {"empty", [](auto& b) { b.clear(); }, "truncated: 0 bytes"},
      {"header cut", [](auto& b) { b.resize(20); }, "the header alone"},
      {"inputs cut", [](auto& b) { b.erase(b.end() - 3, b.end()); }, "truncated: the header announces"},
      {"bytes after", [](auto& b) { b.push_back(0); }, "trailing bytes"},
      {"foreign file", [](auto& b) { std::memcpy(b.data(), "\x89PNG", 4); }, "not a daily record"},
      {"newer format", [](auto& b) { b[4] = 3; }, "record format 3"},
      {"no format", [](auto& b) { b[4] = 0; }, "record format 0"},
      {"one bit flipped in the inputs", [](auto& b) { b[kHeaderBytes + 2] ^= 0x10; }, "checksum mismatch"},
      {"score edited", [](auto& b) { b[16] = 99; }, "checksum mismatch"},
      {"other simulation",
       [](auto& b) {
         b[6] = 9;
         Reseal(b);
       },
       "simulation version 9"},
      {"no such day",
       [](auto& b) {
         Put32(b, 8, 20270230);
         Reseal(b);
       },
       "no such day: 20270230"},
      {"over thirty minutes",
       [](auto& b) {
         Put32(b, 12, kMaxSteps + 1);
         Reseal(b);
       },
       "over thirty minutes"},
      {"fewer steps than inputs",
       [](auto& b) {
         Put32(b, 12, 10);
         Reseal(b);
       },
       "more inputs than the 10 steps"},
      {"more steps than inputs",
       [](auto& b) {
         Put32(b, 12, 401);
         Reseal(b);
       },
       "cover 400 of the 401 steps"},
      {"a token without its end",
       [](auto& b) {
         b.back() |= 0x80;
         Reseal(b);
       },
       "stops in the middle"},
      {"larger than any try", [](auto& b) { b.resize(kMaxRecordBytes + 1); }, "more than a thirty-minute try"},
  };
  for (const auto& c : cases) {
    std::vector<uint8_t> b = good;
    c.damage(b);
    ParsedRecord p = Parse(b);
    EXPECT_FALSE(p.record) << c.what;
    EXPECT_NE(p.error.find(c.reason), std::string::npos) << c.what << ": " << p.error;
    EXPECT_EQ(p.error.find('\n'), std::string::npos) << c.what;
  }
}

namespace {

// A hand's tremor on a steady drag: a roll at every step, none alike.
std::vector<int16_t> Tremor(size_t steps, uint32_t seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> shake(-8, 8);
  std::vector<int16_t> out(steps);
  for (auto& q : out) q = static_cast<int16_t>(20 + shake(random));
  return out;
}

// A record's body moved to `body`, with the header's length and checksum to match, so that a
// case reaches the decoder instead of the length or checksum checks.
std::vector<uint8_t> WithBody(std::vector<uint8_t> b, const std::vector<uint8_t>& body) {
  b.resize(kHeaderBytes);
  b.insert(b.end(), body.begin(), body.end());
  Put32(b, 20, static_cast<uint32_t>(body.size()));
  Reseal(b);
  return b;
}

}  // namespace

TEST(DailyRecord, WritesFormatTwoThatReadsBackToEveryInput) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> anything(-kMaxRollUnits, kMaxRollUnits);
  std::vector<int16_t> noise(3000);
  for (auto& q : noise) q = static_cast<int16_t>(anything(random));
  std::vector<int16_t> swings(600);
  for (size_t i = 0; i < swings.size(); ++i) swings[i] = static_cast<int16_t>(i % 2 ? kMaxRollUnits : -kMaxRollUnits);
  std::vector<int16_t> jumps = Tremor(900, 3);
  for (size_t i = 3; i + 1 < jumps.size(); i += 5) {
    jumps[i] = -750;
    jumps[i + 1] = 780;
  }
  std::vector<int16_t> hold(200, kMaxRollUnits);
  hold.back() = -kMaxRollUnits;
  std::vector<int16_t> quiet(kMaxSteps, 0);
  quiet[kMaxSteps / 2] = 40;

  struct Case {
    const char* what;
    std::vector<int16_t> inputs;
    uint8_t format;
    double bytesPerStep;  // at most, for the inputs
  } cases[] = {
      {"no step", {}, 2, 0},
      {"one quiet step", {0}, 2, 4},
      {"swinging from one end to the other", swings, 2, 0.05},
      // Held at one end, then the other: the guess (the roll before) misses by the most it can.
      {"a hold at one end, then the other", hold, 2, 0.2},
      {"thirty quiet minutes and one drag", quiet, 2, 0.002},
      {"tremor", Tremor(3000, 1), 2, 0.65},
      {"tremor with a jump and its return every fifth step", jumps, 2, 0.8},
      {"noise over the whole range", noise, 2, 2.2},
      // Coded, a large roll alone takes seven bytes; format 1 keeps it within three bytes a step.
      {"one step, the largest roll", {kMaxRollUnits}, 1, 3},
      {"the largest rolls", {kMaxRollUnits, -kMaxRollUnits, 0, -kMaxRollUnits}, 1, 3},
  };
  for (const auto& c : cases) {
    DailyRecord r = Sample();
    r.inputs = c.inputs;
    const std::vector<uint8_t> bytes = Serialize(r);
    EXPECT_EQ(bytes[4], c.format) << c.what;
    EXPECT_LE(bytes.size() - kHeaderBytes, std::max(4.0, c.bytesPerStep * static_cast<double>(c.inputs.size())))
        << c.what;
    ParsedRecord back = Parse(bytes);
    ASSERT_TRUE(back.record) << c.what << ": " << back.error;
    EXPECT_EQ(back.record->inputs, c.inputs) << c.what;
    EXPECT_EQ(back.record->score, r.score) << c.what;
    EXPECT_EQ(back.record->plane, r.plane) << c.what;
  }
}

TEST(DailyRecord, CodesInputsToTheBytesTheFormatDescribes) {
  // Bytes a separate reader written from the format's description makes of these inputs:
  // quiet steps, small rolls, a jump and its return, the largest rolls either way, and a drag's
  // pattern coming back every five steps, the same and then changing step by step.
  const std::vector<int16_t> inputs = {0,   0,  0,  4,     -3,     5,     -2,     0,  0,    0,   0,   0,  0,  0,    0,
                                       0,   0,  0,  -752,  787,    16,    21,     17, -751, 780, 23,  14, 25, -755, 781,
                                       20,  0,  0,  32767, -32767, 32767, -32767, 1,  -1,   0,   9,   5,  5,  -272, 277,
                                       9,   5,  5,  -272,  277,    9,     5,      5,  -272, 277, 9,   3,  -6, -259, 277,
                                       -7,  -8, -6, -232,  263,    -21,   -7,     -6, -205, 232, -18, -7, -4, -179, 202,
                                       -16, -6, -4, -152,  172,    -15,   -4,     -4, -125, 141, -12, -3, -3};
  const std::vector<uint8_t> expected = {
      0x19, 0x4e, 0xd4, 0x67, 0x73, 0x04, 0x27, 0xe1, 0xf7, 0x92, 0x31, 0x97, 0x29, 0x7a, 0xf9, 0x00, 0xce, 0x65, 0xa7,
      0x22, 0x32, 0x16, 0x2f, 0x6d, 0x4b, 0x2b, 0xbf, 0x2a, 0xd9, 0x19, 0xc0, 0xdf, 0x95, 0x3b, 0xa2, 0x47, 0x21, 0xac,
      0xdf, 0xdf, 0x47, 0xf4, 0x34, 0xc5, 0x88, 0xe7, 0x92, 0x21, 0x49, 0xd7, 0x2d, 0x50, 0xdb, 0x12, 0x77, 0x90, 0x69,
      0xae, 0x92, 0x0d, 0x38, 0x82, 0xd6, 0x99, 0x82, 0xac, 0x3b, 0x7a, 0x1a, 0x88, 0x63, 0xfc, 0x48, 0xd7, 0x02, 0x3e,
      0xdd, 0x4f, 0xd2, 0x2a, 0xc1, 0x59, 0x03, 0x00, 0xac, 0xfd, 0xdb, 0x03, 0x65, 0x6a, 0x8a, 0x33, 0x73, 0xa3, 0x0c};
  EXPECT_EQ(EncodeInputs(inputs), expected);
  DecodedInputs back = DecodeInputs(expected, static_cast<uint32_t>(inputs.size()));
  ASSERT_TRUE(back.inputs) << back.error;
  EXPECT_EQ(*back.inputs, inputs);
  EXPECT_EQ(EncodeInputs({}), (std::vector<uint8_t>{0, 0, 0, 0}));
}

TEST(DailyRecord, ReadsRecordsOfFormatOne) {
  // As the game wrote them before format 2 (and saves and boards still hold): three quiet steps,
  // then 5 and -1 eighths of a degree.
  const std::vector<uint8_t> stored = {0x4b, 0x52, 0x56, 0x44, 0x01, 0x02, 0x01, 0x00, 0x16, 0x4c, 0x35,
                                       0x01, 0x05, 0x00, 0x00, 0x00, 0x07, 0x00, 0x00, 0x00, 0x03, 0x00,
                                       0x00, 0x00, 0x6e, 0xe6, 0xa4, 0x2e, 0x04, 0x13, 0x01};
  ParsedRecord old = Parse(stored);
  ASSERT_TRUE(old.record) << old.error;
  EXPECT_EQ(old.record->inputs, (std::vector<int16_t>{0, 0, 0, 5, -1}));
  EXPECT_EQ(old.record->plane, 2);
  EXPECT_EQ(old.record->score, 7u);
  EXPECT_EQ(old.record->date.ToString(), "2027-01-02");
  EXPECT_EQ(SerializeFormat1(*old.record), stored);
  // A day's best kept in the saves as format 1 is still the ghost's record.
  Engine::MemorySettings settings;
  settings.SetString("2027-01-02-dailyBest", "7 " + Base64Encode(stored));
  auto best = ReadBest(settings, old.record->date);
  ASSERT_TRUE(best && best->record);
  EXPECT_EQ(best->record->inputs, old.record->inputs);
  // Written again it becomes format 2, of the same try.
  const auto again = Serialize(*old.record);
  EXPECT_EQ(again[4], 2);
  EXPECT_EQ(Parse(again).record->inputs, old.record->inputs);
}

TEST(DailyRecord, RefusesDamagedFormatTwoRecordsWithTheirReason) {
  DailyRecord r = Sample();
  r.inputs = Tremor(400, 2);
  const std::vector<uint8_t> good = Serialize(r);
  ASSERT_EQ(good[4], 2);
  const std::vector<uint8_t> body(good.begin() + kHeaderBytes, good.end());
  DailyRecord beyond = r;
  beyond.inputs[100] = -32768;  // one eighth of a degree past the largest roll
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* reason;
  } cases[] = {
      {"coded inputs cut", WithBody(good, {body.begin(), body.end() - 5}), "truncated: the coded inputs stop at step"},
      {"less than a coder's start", WithBody(good, {body.begin(), body.begin() + 3}), "at least 4 bytes, 3 are there"},
      {"bytes after the coded inputs",
       WithBody(good,
                [&] {
                  auto more = body;
                  more.insert(more.end(), {1, 2, 3});
                  return more;
                }()),
       "trailing bytes after the coded inputs of the 400 steps"},
      {"more steps announced than coded",
       [&] {
         auto b = good;
         Put32(b, 12, 800);
         Reseal(b);
         return b;
       }(),
       "truncated: the coded inputs stop at step"},
      {"fewer steps announced than coded",
       [&] {
         auto b = good;
         Put32(b, 12, 300);
         Reseal(b);
         return b;
       }(),
       "trailing bytes after the coded inputs of the 300 steps"},
      {"thirty minutes announced, four bytes coded",
       [&] {
         auto b = WithBody(good, {0, 0, 0, 0});
         Put32(b, 12, kMaxSteps);
         Reseal(b);
         return b;
       }(),
       "truncated: the coded inputs stop at step"},
      {"a roll past the largest", Serialize(beyond), "an input beyond the largest roll at step 100"},
      {"one bit flipped, checksum kept",
       [&] {
         auto b = good;
         b[kHeaderBytes + 7] ^= 0x20;
         return b;
       }(),
       "checksum mismatch"},
  };
  for (const auto& c : cases) {
    ParsedRecord p = Parse(c.bytes);
    EXPECT_FALSE(p.record) << c.what;
    EXPECT_NE(p.error.find(c.reason), std::string::npos) << c.what << ": " << p.error;
    EXPECT_EQ(p.error.find('\n'), std::string::npos) << c.what;
  }
}

// Whatever a hostile sender makes of a record (with a fresh checksum, which is no secret), the
// reader gives either exactly the announced steps of rolls in range or one line saying why not.
TEST(DailyRecord, AnyDamageToFormatTwoIsReadSafely) {
  DailyRecord r = Sample();
  r.inputs = Tremor(600, 4);
  for (size_t i = 50; i < 600; i += 7) r.inputs[i] = static_cast<int16_t>(i % 2 ? 900 : -900);
  const std::vector<uint8_t> good = Serialize(r);
  ASSERT_EQ(good[4], 2);
  const std::vector<uint8_t> body(good.begin() + kHeaderBytes, good.end());
  int refused = 0;
  auto check = [&](const std::vector<uint8_t>& bytes, const std::string& what) {
    ParsedRecord p = Parse(bytes);
    if (p.record) {
      uint32_t steps = 0;
      std::memcpy(&steps, bytes.data() + 12, 4);
      EXPECT_EQ(p.record->steps(), steps) << what;
      for (int16_t q : p.record->inputs) ASSERT_LE(std::abs(q), kMaxRollUnits) << what;
    } else {
      ++refused;
      EXPECT_FALSE(p.error.empty()) << what;
      EXPECT_EQ(p.error.find('\n'), std::string::npos) << what;
    }
  };
  for (size_t bit = 0; bit < body.size() * 8; ++bit) {
    auto flipped = body;
    flipped[bit / 8] ^= static_cast<uint8_t>(1u << (bit % 8));
    check(WithBody(good, flipped), "bit " + std::to_string(bit));
  }
  for (size_t n = 0; n < body.size(); ++n)
    check(WithBody(good, {body.begin(), body.begin() + static_cast<long>(n)}), "cut");
  std::mt19937 random(11);
  for (int i = 0; i < 300; ++i) {
    std::vector<uint8_t> noise(std::uniform_int_distribution<size_t>(0, 2000)(random));
    for (auto& b : noise) b = static_cast<uint8_t>(random());
    auto b = WithBody(good, noise);
    Put32(b, 12, std::uniform_int_distribution<uint32_t>(0, kMaxSteps)(random));
    Reseal(b);
    check(b, "noise " + std::to_string(i));
  }
  // Every cut loses the end of the coding, and nearly every flip changes a roll or the length.
  EXPECT_GT(refused, static_cast<int>(body.size()));
}

TEST(DailyDate, ParsesRealDaysOnlyAndSeedsFromTheDateAlone) {
  struct Case {
    const char* text;
    bool ok;
  } cases[] = {{"2027-01-02", true},  {"2028-02-29", true},  {"2027-02-29", false},  {"2027-13-01", false},
               {"1999-12-31", false}, {"2027-1-02", false},  {"2027-01-02x", false}, {"", false},
               {"20270102", false},   {"2027-00-10", false}, {"9999-12-31", true}};
  for (const auto& c : cases) {
    std::string why;
    auto d = DailyDate::Parse(c.text, &why);
    EXPECT_EQ(d.has_value(), c.ok) << c.text;
    if (!c.ok) {
      EXPECT_FALSE(why.empty()) << c.text;
    } else if (d) {
      EXPECT_EQ(d->ToString(), c.text);
    }
  }
  const DailyDate day = *DailyDate::Parse("2027-01-02");
  EXPECT_EQ(DailyDate::FromDayNumber(day.DayNumber()), day);
  EXPECT_EQ(DailyDate::FromDayNumber(0).ToString(), "1970-01-01");
  EXPECT_EQ(DailyDate::FromNumber(day.ToNumber()), day);
  // The function docs/daily.md gives: FNV-1a 64 of "korvanta daily 2027-01-02".
  EXPECT_EQ(DaySeed(day), 0xc2c0ec2887d56d56ull);
  EXPECT_NE(DaySeed(day), DaySeed(*DailyDate::Parse("2027-01-03")));
}

TEST(DailyRecord, Base64RoundTripsAndRefusesBadText) {
  const std::vector<uint8_t> bytes = Serialize(Sample());
  for (size_t cut : {bytes.size(), bytes.size() - 1, bytes.size() - 2}) {
    std::vector<uint8_t> part(bytes.begin(), bytes.begin() + static_cast<long>(cut));
    auto back = Base64Decode(Base64Encode(part));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, part);
  }
  EXPECT_EQ(Base64Encode(std::vector<uint8_t>{'M', 'a'}), "TWE=");
  for (const char* bad : {"TWE", "T!E=", "TW=E", "=TWE"}) EXPECT_FALSE(Base64Decode(bad)) << bad;
}

TEST(DailyBest, KeepsTheLargerScoreWithItsRecordForTheLastSevenDays) {
  Engine::MemorySettings settings;
  const DailyDate today = *DailyDate::Parse("2027-01-10");
  DailyRecord r = Sample();
  r.date = today;
  struct Offer {
    uint32_t score;
    bool kept;
  } offers[] = {{10, true}, {5, false}, {10, false}, {12, true}};
  for (const auto& o : offers) {
    r.score = o.score;
    r.plane = static_cast<uint8_t>(o.score);
    EXPECT_EQ(OfferBest(settings, r), o.kept) << o.score;
  }
  auto best = ReadBest(settings, today);
  ASSERT_TRUE(best && best->record);
  EXPECT_EQ(best->score, 12);
  EXPECT_EQ(best->record->plane, 12) << "the record of the best try, not of a later one";
  EXPECT_FALSE(ReadBest(settings, *DailyDate::Parse("2027-01-09")));

  // A damaged value reads as no best, and the next try replaces it.
  for (const char* damaged : {"", "x 1", " 12", "12", "99999999999 A"}) {
    settings.SetString("2027-01-09-dailyBest", damaged);
    EXPECT_FALSE(ReadBest(settings, *DailyDate::Parse("2027-01-09"))) << damaged;
  }
  settings.SetString("2027-01-09-dailyBest", "40 not-base64!");
  auto noRecord = ReadBest(settings, *DailyDate::Parse("2027-01-09"));
  ASSERT_TRUE(noRecord);
  EXPECT_EQ(noRecord->score, 40);
  EXPECT_FALSE(noRecord->record);

  for (const char* day : {"2027-01-04", "2027-01-03", "2026-12-01"}) {
    settings.SetString(std::string(day) + "-dailyBest", "1 A");
    settings.SetInt(std::string(day) + "-boardSent", 1);
  }
  DropOldDays(settings, today);
  EXPECT_TRUE(settings.HasKey("2027-01-04-dailyBest")) << "the seventh day back is kept";
  EXPECT_TRUE(settings.HasKey("2027-01-04-boardSent"));
  EXPECT_FALSE(settings.HasKey("2027-01-03-dailyBest"));
  EXPECT_FALSE(settings.HasKey("2027-01-03-boardSent")) << "the board's note goes with its try";
  EXPECT_FALSE(settings.HasKey("2026-12-01-dailyBest"));
  EXPECT_TRUE(settings.HasKey("2027-01-10-dailyBest"));
}
