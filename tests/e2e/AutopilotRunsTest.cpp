// The headless autopilot end to end: the real program plays runs against a settings file, and
// its report lines agree with the file as any SQLite tool reads it, also after the program was
// killed in the middle of a run.

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "ChildProcess.h"
#include "TempDir.h"

namespace {

// One report line: the numbers and flags by key, lists kept as their text.
struct Line {
  std::map<std::string, std::string> fields;
  [[nodiscard]] int Int(const std::string& key) const { return std::stoi(fields.at(key)); }
  [[nodiscard]] bool Flag(const std::string& key) const { return fields.at(key) == "true"; }
  [[nodiscard]] bool EmptyList(const std::string& key) const { return fields.at(key) == "[]"; }
};

// Enough of JSON for the report's flat objects (numbers, flags, strings, lists of those).
Line ParseLine(const std::string& text) {
  Line line;
  size_t i = 1;
  while (i < text.size() && text[i] != '}') {
    size_t keyEnd = text.find('"', i + 1);
    std::string key = text.substr(i + 1, keyEnd - i - 1);
    size_t v = keyEnd + 2;
    size_t end = v;
    if (text[v] == '[') {
      end = text.find(']', v) + 1;
    } else if (text[v] == '"') {
      end = text.find('"', v + 1) + 1;
    } else {
      while (end < text.size() && text[end] != ',' && text[end] != '}') ++end;
    }
    line.fields[key] = text.substr(v, end - v);
    i = end;
    if (text[i] == ',')
      ++i;
    else
      break;
  }
  return line;
}

std::vector<std::string> Command(const std::string& settings, int runs, uint64_t seed, float skill) {
  return {KRV_GAME_BINARY,
          "--headless",
          "--autopilot",
          "--runs",
          std::to_string(runs),
          "--seed",
          std::to_string(seed),
          "--skill",
          std::to_string(skill),
          "--settings",
          settings,
          "--json"};
}

using Child = KorvantaTest::ChildProcess;

std::vector<Line> Play(const std::vector<std::string>& args, int* status) {
  Child child(args);
  std::vector<Line> lines;
  for (std::string text; child.ReadLine(&text);) lines.push_back(ParseLine(text));
  *status = child.Wait();
  return lines;
}

// The stored integers, read as any SQLite tool reads the file.
std::map<std::string, int> ReadSettings(const std::string& path, std::string* integrity) {
  std::map<std::string, int> values;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return values;
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "SELECT key, value FROM settings WHERE type = 'int'", -1, &st, nullptr);
  while (st && sqlite3_step(st) == SQLITE_ROW)
    values[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))] = sqlite3_column_int(st, 1);
  sqlite3_finalize(st);
  sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr);
  if (st && sqlite3_step(st) == SQLITE_ROW) *integrity = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
  sqlite3_finalize(st);
  sqlite3_close(db);
  return values;
}

}  // namespace

TEST(AutopilotRuns, ReportsAgreeWithTheSettingsFileAndEveryOfferComesUp) {
  const TempDir tmp("korvanta-e2e");
  std::string dir = tmp.str();
  std::string path = dir + "/k.db";
  int status = 0;
  const int runs = 40;
  auto lines = Play(Command(path, runs, 1, 0.5f), &status);
  ASSERT_EQ(status, 0);
  ASSERT_EQ(lines.size(), static_cast<size_t>(runs));

  std::string integrity;
  auto stored = ReadSettings(path, &integrity);
  EXPECT_EQ(integrity, "ok");
  int best = 0;
  std::map<std::string, int> seen;
  for (size_t i = 0; i < lines.size(); ++i) {
    const Line& l = lines[i];
    SCOPED_TRACE(i);
    for (const char* key : {"run", "score", "revived", "gems_run", "doubled", "level_before", "level_after",
                            "chest_gems", "purchases", "high_score", "total_gems"})
      ASSERT_TRUE(l.fields.count(key)) << key;
    EXPECT_EQ(l.Int("run"), static_cast<int>(i) + 1);
    best = std::max(best, l.Int("high_score"));
    EXPECT_GE(l.Int("level_after"), l.Int("level_before"));
    if (i > 0) {
      // Nothing happens between two runs: each starts from what the last one stored.
      EXPECT_EQ(l.Int("total_gems_before"), lines[i - 1].Int("total_gems"));
      EXPECT_EQ(l.Int("level_before"), lines[i - 1].Int("level_after"));
    }
    seen["revive"] += l.Flag("revived");
    seen["doubling"] += l.Flag("doubled");
    seen["chest room"] += l.Int("level_after") > l.Int("level_before") && l.Int("chest_gems") > 0;
    seen["purchase"] += !l.EmptyList("purchases");
    seen["challenge"] += !l.EmptyList("challenge_planes");
    seen["interstitial"] += l.Flag("interstitial");
  }
  EXPECT_EQ(stored["_highScore"], best);
  EXPECT_EQ(stored["_totalGems"], lines.back().Int("total_gems"));
  EXPECT_EQ(stored["_level"], lines.back().Int("level_after"));
  for (const char* what : {"revive", "doubling", "chest room", "purchase", "challenge", "interstitial"})
    EXPECT_GE(seen[what], 1) << what;

  // The same seed on a fresh file plays the same runs.
  std::string again = dir + "/again.db";
  auto replay = Play(Command(again, 5, 1, 0.5f), &status);
  ASSERT_EQ(replay.size(), 5u);
  for (size_t i = 0; i < replay.size(); ++i) {
    EXPECT_EQ(replay[i].fields.at("score"), lines[i].fields.at("score"));
    EXPECT_EQ(replay[i].fields.at("total_gems"), lines[i].fields.at("total_gems"));
  }
}

TEST(AutopilotRuns, AKilledRunLosesNothingThatWasStored) {
  const TempDir tmp("korvanta-e2e");
  std::string dir = tmp.str();
  std::string path = dir + "/k.db";
  // The kill moments come from this seed; KRV_KILL_SEED=<n> replays a failure's moments.
  unsigned seed = static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count());
  if (const char* fixed = std::getenv("KRV_KILL_SEED")) seed = static_cast<unsigned>(std::strtoul(fixed, nullptr, 10));
  std::printf("kill delays seeded with KRV_KILL_SEED=%u\n", seed);
  SCOPED_TRACE("KRV_KILL_SEED=" + std::to_string(seed));
  std::mt19937 rng(seed);
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    Child child(Command(path, 1000, static_cast<uint64_t>(round) + 1, 0.6f));
    std::vector<Line> lines;
    std::string text;
    // Let a few runs finish, then kill it at a moment of chance, most likely inside a run.
    while (lines.size() < 2 && child.ReadLine(&text)) lines.push_back(ParseLine(text));
    ASSERT_EQ(lines.size(), 2u);
    std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<int>(0, 400)(rng)));
    kill(child.pid, SIGKILL);
    while (child.ReadLine(&text)) lines.push_back(ParseLine(text));
    child.Wait();

    std::string integrity;
    auto stored = ReadSettings(path, &integrity);
    EXPECT_EQ(integrity, "ok");
    // What the finished runs stored is there: the high score and level never go down.
    int best = 0;
    for (auto& l : lines) best = std::max(best, l.Int("high_score"));
    EXPECT_GE(stored["_highScore"], best);
    EXPECT_GE(stored["_level"], lines.back().Int("level_after"));
    EXPECT_EQ(stored["0-isBought"], 1);

    // And the next launch starts from exactly what the file holds.
    int status = 0;
    auto next = Play(Command(path, 1, 99, 0.6f), &status);
    ASSERT_EQ(next.size(), 1u);
    EXPECT_EQ(next[0].Int("level_before"), stored["_level"]);
    EXPECT_EQ(next[0].Int("total_gems_before"), stored["_totalGems"]);
  }
}
