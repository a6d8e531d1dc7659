#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/MemorySettings.h"
#include "core/Settings.h"
#include "run/daily/DailyBest.h"
#include "run/daily/DailyDate.h"
#include "run/daily/DailyRecord.h"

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
  const std::vector<uint8_t> good = Serialize(Sample());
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
      {"newer format", [](auto& b) { b[4] = 2; }, "record format 2"},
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
