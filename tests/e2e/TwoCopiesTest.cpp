// Three copies of the real program playing on one save at once, started a moment apart, some of
// them killed at a moment of chance. Each copy tells every write it makes (--verbose): what the
// file held, what the copy changed, what it stored. Every stored value must be what those writes
// add up to, each write must follow its key's rule, and what the copies that finished reported
// (gems banked, chests, purchases, best, level) must be in the file.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "ChildProcess.h"
#include "TempDir.h"
#include "engine/settings/StorageFaults.h"

namespace {

using Clock = std::chrono::steady_clock;

// One key of one write: "KEY = MERGED (held HELD; this copy BASE -> SESSION)"; absent is empty.
struct KeyWrite {
  std::string key;
  std::optional<long long> merged, held, base, session;
};
using Transaction = std::vector<KeyWrite>;

std::optional<long long> Number(const std::string& text) {
  if (text == "absent") return std::nullopt;
  return std::stoll(text);
}

// The transactions a copy committed as its standard error tells them, in its order; a commit
// that failed takes its transaction back.
std::vector<Transaction> Transactions(const std::string& errPath) {
  static const std::regex entry(
      R"(([^ ,]+) = (-?\d+|absent) \(held (-?\d+|absent); this copy (-?\d+|absent) -> (-?\d+|absent)\))");
  std::vector<Transaction> out;
  std::ifstream in(errPath);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("korvanta: settings: not stored", 0) == 0) {
      if (!out.empty()) out.pop_back();
      continue;
    }
    if (line.rfind("korvanta: settings: stored ", 0) != 0) continue;
    Transaction t;
    for (auto it = std::sregex_iterator(line.begin(), line.end(), entry); it != std::sregex_iterator(); ++it) {
      const auto& m = *it;
      t.push_back({m[1], Number(m[2]), Number(m[3]), Number(m[4]), Number(m[5])});
    }
    out.push_back(std::move(t));
  }
  return out;
}

// A field of a JSON report line: its number, or the count of names in its list.
long long Field(const std::string& line, const std::string& key) {
  const auto at = line.find("\"" + key + "\":");
  if (at == std::string::npos) return -1;
  const size_t v = at + key.size() + 3;
  if (line[v] != '[') return std::stoll(line.substr(v));
  const auto end = line.find(']', v);
  return end == v + 1 ? 0
                      : std::count(line.begin() + static_cast<long>(v), line.begin() + static_cast<long>(end), ',') + 1;
}

struct Copy {
  std::string errPath;
  std::unique_ptr<KorvantaTest::ChildProcess> child;
  std::vector<std::string> reports;
  bool killed = false;
  std::vector<Transaction> writes;
};

}  // namespace

TEST(TwoCopies, ThreeCopiesOnOneSaveLoseNothingOfWhatEachStored) {
  const TempDir dir("korvanta-copies");
  const std::string path = dir.File("c.db");
  const std::map<std::string, int> start = {{"_totalGems", 250}, {"_highScore", 30}, {"_level", 1}};
  StorageFaults::WriteSettingsFile(path, false, {"('0-isBought', 'int', 1)", "('0-isInUse', 'int', 1)"}, start);

  // The moments come from this seed; KRV_KILL_SEED=<n> replays a failure's moments.
  unsigned seed = static_cast<unsigned>(Clock::now().time_since_epoch().count());
  if (const char* fixed = std::getenv("KRV_KILL_SEED")) seed = static_cast<unsigned>(std::strtoul(fixed, nullptr, 10));
  std::printf("start delays and kills seeded with KRV_KILL_SEED=%u\n", seed);
  SCOPED_TRACE("KRV_KILL_SEED=" + std::to_string(seed));
  std::mt19937 rng(seed);

  // Copy 0 always plays to its end; of the others one or both are killed while they play.
  const int toKill = std::uniform_int_distribution<int>(1, 2)(rng);
  std::vector<Copy> copies(3);
  std::vector<std::pair<Clock::time_point, size_t>> kills;
  for (size_t c = 0; c < copies.size(); ++c) {
    std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<int>(0, 600)(rng)));
    copies[c].errPath = dir.File("err" + std::to_string(c));
    copies[c].child = std::make_unique<KorvantaTest::ChildProcess>(
        std::vector<std::string>{KRV_GAME_BINARY, "--headless", "--autopilot", "--runs", "8", "--seed",
                                 std::to_string(c + 1), "--skill", "0.6", "--settings", path, "--json", "--verbose"},
        copies[c].errPath);
    if (c >= 1 && static_cast<int>(c) <= toKill)
      kills.emplace_back(Clock::now() + std::chrono::milliseconds(std::uniform_int_distribution<int>(300, 2500)(rng)),
                         c);
  }
  std::sort(kills.begin(), kills.end());
  for (auto& [when, c] : kills) {
    std::this_thread::sleep_until(when);
    kill(copies[c].child->pid, SIGKILL);
  }
  for (auto& copy : copies) {
    for (std::string line; copy.child->ReadLine(&line);) copy.reports.push_back(line);
    const int status = copy.child->Wait();
    copy.killed = WIFSIGNALED(status);
    if (!copy.killed) {
      EXPECT_EQ(WEXITSTATUS(status), 0);
      EXPECT_EQ(copy.reports.size(), 8u);
    }
    copy.writes = Transactions(copy.errPath);
  }
  ASSERT_FALSE(copies[0].killed);

  bool readable = false;
  const auto stored = StorageFaults::StoredInts(path, &readable);
  ASSERT_TRUE(readable);
  auto storedOr = [&](const std::string& key, long long absent) {
    auto it = stored.find(key);
    return it == stored.end() ? absent : static_cast<long long>(it->second);
  };
  auto startOf = [&](const std::string& key) {
    auto it = start.find(key);
    return it == start.end() ? 0LL : static_cast<long long>(it->second);
  };

  // Each write followed its key's rule against what the file held when it was made.
  bool clamped = false;  // a balance spent below 0 by two copies at once stops at 0
  for (auto& copy : copies)
    for (auto& t : copy.writes)
      for (auto& w : t) {
        if (w.key != "_totalGems" && w.key != "_totalMiles") continue;
        const long long want =
            std::clamp<long long>(w.held.value_or(0) + w.session.value_or(0) - w.base.value_or(0), 0, INT_MAX);
        clamped = clamped || want != w.held.value_or(0) + w.session.value_or(0) - w.base.value_or(0);
        EXPECT_EQ(w.merged.value_or(0), want) << w.key << ": held " << w.held.value_or(0) << ", this copy "
                                              << w.base.value_or(0) << " -> " << w.session.value_or(0);
      }

  // A killed copy may have told its last transaction and died before it was committed: the file
  // must agree with one choice, for each killed copy, of whether that one counts.
  std::vector<size_t> killed;
  for (size_t c = 0; c < copies.size(); ++c)
    if (copies[c].killed && !copies[c].writes.empty()) killed.push_back(c);
  bool agrees = false;
  std::string mismatch;
  for (unsigned choice = 0; choice < (1u << killed.size()) && !agrees; ++choice) {
    std::map<std::string, long long> sum, largest;
    for (size_t c = 0; c < copies.size(); ++c) {
      size_t count = copies[c].writes.size();
      for (size_t k = 0; k < killed.size(); ++k)
        if (killed[k] == c && !(choice & (1u << k))) --count;
      for (size_t i = 0; i < count; ++i)
        for (auto& w : copies[c].writes[i]) {
          sum[w.key] += w.merged.value_or(0) - w.held.value_or(0);
          largest[w.key] = std::max(largest[w.key], w.merged.value_or(0));
        }
    }
    mismatch.clear();
    // The sums: every write's change on top of the one before, so none was lost.
    for (const char* key : {"_totalGems", "_totalMiles"})
      if (storedOr(key, 0) != startOf(key) + sum[key])
        mismatch += std::string(key) + " " + std::to_string(storedOr(key, 0)) +
                    " != " + std::to_string(startOf(key) + sum[key]) + "; ";
    // The counters: the largest any copy stored.
    for (const char* key : {"_highScore", "_level"})
      if (storedOr(key, 0) != std::max(startOf(key), largest[key]))
        mismatch += std::string(key) + " " + std::to_string(storedOr(key, 0)) +
                    " != " + std::to_string(std::max(startOf(key), largest[key])) + "; ";
    agrees = mismatch.empty();
  }
  EXPECT_TRUE(agrees) << mismatch;

  // What the copies reported is in the file, and what the finished copies earned and spent is
  // what they stored.
  long long earnedAll = 0, spentAll = 0;
  for (size_t c = 0; c < copies.size(); ++c) {
    const Copy& copy = copies[c];
    long long earned = 0, spent = 0, purchases = 0, banked = 0, bought = 0;
    for (auto& t : copy.writes)
      for (auto& w : t)
        if (w.key == "_totalGems") {
          const long long change = w.session.value_or(0) - w.base.value_or(0);
          (change > 0 ? earned : spent) += change > 0 ? change : -change;
          purchases += change < 0;
        }
    for (auto& r : copy.reports) {
      EXPECT_GE(storedOr("_highScore", 0), Field(r, "high_score")) << r;
      EXPECT_GE(storedOr("_level", 1), Field(r, "level_after")) << r;
      banked += Field(r, "gems_run") + Field(r, "chest_gems");
      bought += Field(r, "purchases");
    }
    if (!copy.killed) {
      EXPECT_EQ(earned, banked) << "copy " << c << ": the gems it banked and won in chests";
      EXPECT_EQ(purchases, bought) << "copy " << c << ": one write for each plane bought";
    }
    earnedAll += earned;
    spentAll += spent;
    std::printf("copy %zu: %s after %zu runs; earned %lld, spent %lld (%lld planes)\n", c,
                copy.killed ? "killed" : "finished", copy.reports.size(), earned, spent, purchases);
  }
  if (!clamped && killed.empty()) {
    EXPECT_EQ(storedOr("_totalGems", 0), startOf("_totalGems") + earnedAll - spentAll);
  }
  std::printf("stored: %lld gems (start %lld + earned %lld - spent %lld), best %lld, level %lld, distance %lld\n",
              storedOr("_totalGems", 0), startOf("_totalGems"), earnedAll, spentAll, storedOr("_highScore", 0),
              storedOr("_level", 1), storedOr("_totalMiles", 0));
}
