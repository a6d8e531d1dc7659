// The merge of a stored value that both this session and the store changed, and the write-through
// base that applies it: a store not read at start is never written until it is read, and then
// gets the merge of every change, for the rest of the session.

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "core/SettingsMerge.h"
#include "core/WriteThroughSettings.h"

using Engine::MemorySettings;
using Engine::Merge;
using Engine::MergeRule;
using Engine::StoredValue;
using Value = MemorySettings::Value;

namespace {

StoredValue M(MergeRule rule, StoredValue base, StoredValue stored, StoredValue session) {
  return Merge(rule, base ? &*base : nullptr, stored ? &*stored : nullptr, session ? &*session : nullptr);
}
const StoredValue kAbsent;
StoredValue I(int v) { return Value(v); }
StoredValue F(float v) { return Value(v); }
StoredValue S(const char* v) { return Value(std::string(v)); }

}  // namespace

TEST(SettingsMerge, WhereOnlyOneSideChangedThatSideWinsWhateverTheRule) {
  for (MergeRule rule : {MergeRule::Latest(), MergeRule::Larger(), MergeRule::AddChange()}) {
    EXPECT_EQ(M(rule, I(5), I(5), I(3)), I(3)) << "the session lowered it, the store did not change";
    EXPECT_EQ(M(rule, I(5), I(9), I(5)), I(9)) << "only the store changed";
    EXPECT_EQ(M(rule, I(5), I(5), kAbsent), kAbsent) << "the session removed it";
    EXPECT_EQ(M(rule, kAbsent, kAbsent, I(2)), I(2));
    EXPECT_EQ(M(rule, kAbsent, I(7), kAbsent), I(7)) << "never read, never set: the store's";
    if (rule.kind != MergeRule::Kind::AddChange) {
      EXPECT_EQ(M(rule, I(1), I(4), I(4)), I(4)) << "both made the same change";
    }
  }
  EXPECT_EQ(M(MergeRule::AddChange(), I(1), I(4), I(4)), I(7)) << "a sum: each side added 3";
}

TEST(SettingsMerge, LatestKeepsTheSessionsValue) {
  EXPECT_EQ(M(MergeRule::Latest(), kAbsent, F(0), F(1)), F(1));
  EXPECT_EQ(M(MergeRule::Latest(), kAbsent, I(9), I(2)), I(2));
  EXPECT_EQ(M(MergeRule::Latest(), I(1), S("x"), kAbsent), kAbsent);
}

TEST(SettingsMerge, LargerKeepsTheLargerOfTheTwo) {
  const MergeRule larger = MergeRule::Larger();
  EXPECT_EQ(M(larger, kAbsent, I(393), I(50)), I(393)) << "high score: a session from the defaults";
  EXPECT_EQ(M(larger, kAbsent, I(393), I(400)), I(400));
  EXPECT_EQ(M(larger, kAbsent, I(1), I(0)), I(1)) << "a plane bought in either stays bought";
  EXPECT_EQ(M(larger, I(1), I(1), kAbsent), kAbsent) << "only the session removed it";
  EXPECT_EQ(M(larger, I(3), I(5), kAbsent), I(5)) << "removed here, raised there: kept";
  EXPECT_EQ(M(larger, kAbsent, F(12.5f), F(3)), F(12.5f));
  EXPECT_EQ(M(larger, kAbsent, F(std::nanf("")), F(3)), F(3)) << "a NaN loses to any number";
  EXPECT_EQ(M(larger, kAbsent, F(3), F(std::nanf(""))), F(3));
  EXPECT_EQ(M(larger, kAbsent, I(3), F(2.5f)), I(3)) << "numbers of two types compare as numbers";
  EXPECT_EQ(M(larger, kAbsent, S("b"), S("a")), S("a")) << "not numbers: the session's";
}

TEST(SettingsMerge, AddChangeAddsWhatTheSessionEarnedAndSpentToWhatIsStored) {
  const MergeRule balance = MergeRule::AddChange(0);
  EXPECT_EQ(M(balance, kAbsent, I(87), I(30)), I(117)) << "30 earned from the default of 0";
  EXPECT_EQ(M(balance, I(30), I(117), I(20)), I(107)) << "then 10 spent";
  EXPECT_EQ(M(balance, I(100), I(40), I(70)), I(10)) << "spent 30 here, 60 elsewhere";
  EXPECT_EQ(M(balance, I(100), I(10), I(30)), I(0)) << "never negative";
  EXPECT_EQ(M(balance, kAbsent, I(INT_MAX - 5), I(100)), I(INT_MAX)) << "saturates at the 32-bit limit";
  EXPECT_EQ(M(balance, I(INT_MIN), I(INT_MAX), I(INT_MAX)), I(INT_MAX));
  EXPECT_EQ(M(balance, I(INT_MAX), I(INT_MIN), I(INT_MIN)), I(0)) << "both spent it all, each: never below 0";
  EXPECT_EQ(M(balance, I(INT_MAX), I(5), I(INT_MIN)), I(0));
  EXPECT_EQ(M(balance, I(10), I(87), kAbsent), I(77)) << "a balance removed here counts as its start";
  EXPECT_EQ(M(MergeRule::AddChange(100), kAbsent, I(150), I(130)), I(180)) << "counted from its own start";
  EXPECT_EQ(M(balance, kAbsent, F(1.5f), I(3)), I(3)) << "not an integer: the session's";
}

namespace {

// A write-through store over a backend held in memory that a test can make unreadable or
// unwritable, and then usable again.
class TestStore final : public Engine::WriteThroughSettings {
 public:
  MemorySettings backend;
  bool readable = true, writable = true;
  int writes = 0;
  // As a store that was opened again after a failure: it reads what is there now.
  void Reread() { Loaded(backend, false); }

  explicit TestStore(MemorySettings initial, bool readableAtStart, Engine::MergePolicy policy)
      : backend(std::move(initial)), readable(readableAtStart) {
    SetMergePolicy(std::move(policy));
    if (readable) Loaded(backend, true);
  }

 private:
  void ReadLate() override {
    if (readable) Loaded(backend, false);
  }
  void WriteUnsavedChanges() override {
    if (!hasRead() || !writable) return;
    auto now = [this](std::string_view key) -> StoredValue {
      const auto* v = backend.Find(key);
      return v ? StoredValue(*v) : std::nullopt;
    };
    std::vector<std::pair<std::string, StoredValue>> merged;
    for (auto& key : unsaved_) merged.emplace_back(key, ToStore(key, now));
    for (auto& [key, value] : merged) {
      backend.Put(key, value ? &*value : nullptr);
      Stored(key, value);
      ++writes;
    }
    unsaved_.clear();
  }
};

MergeRule Rules(std::string_view key) {
  if (key == "gems") return MergeRule::AddChange(0);
  if (key == "best" || key == "level" || key == "plane") return MergeRule::Larger();
  return MergeRule::Latest();
}

MemorySettings Progress() {
  MemorySettings m;
  m.SetInt("best", 393);
  m.SetInt("level", 2);
  m.SetInt("gems", 87);
  m.SetFloat("volume", 0);
  return m;
}

}  // namespace

TEST(WriteThroughSettings, AStoreNotReadAtStartIsWrittenOnlyAfterItIsReadAndThenGetsTheMerge) {
  TestStore s(Progress(), false, Rules);
  EXPECT_FALSE(s.hasRead());
  EXPECT_EQ(s.GetInt("best", 0), 0) << "the session plays from the defaults";
  s.SetInt("best", 50);
  s.SetInt("gems", 30);
  s.SetFloat("volume", 1);
  EXPECT_EQ(s.writes, 0);
  EXPECT_EQ(s.UnsavedChanges(), 3u);
  EXPECT_EQ(s.backend.GetInt("best", 0), 393);

  s.readable = true;
  s.SetInt("level", 2);  // 1 -> 2 this session
  EXPECT_TRUE(s.hasRead());
  EXPECT_EQ(s.UnsavedChanges(), 0u);
  EXPECT_EQ(s.backend.GetInt("best", 0), 393);
  EXPECT_EQ(s.backend.GetInt("gems", 0), 117);
  EXPECT_EQ(s.backend.GetInt("level", 0), 2);
  EXPECT_EQ(s.backend.GetFloat("volume", -1), 1) << "a preference the session set";
  // The session shows the merged values from there; every later change is merged the same way.
  EXPECT_EQ(s.GetInt("gems", 0), 117);
  EXPECT_EQ(s.GetInt("best", 0), 393);
  EXPECT_EQ(s.GetFloat("volume", -1), 1);
  s.SetInt("gems", 92);  // 25 spent
  EXPECT_EQ(s.backend.GetInt("gems", 0), 92);
  s.backend.SetInt("gems", 142);  // another copy earned 50
  s.SetInt("gems", 192);          // 100 earned here
  EXPECT_EQ(s.backend.GetInt("gems", 0), 242);
  EXPECT_EQ(s.GetInt("gems", 0), 242);
  s.SetInt("best", 400);
  EXPECT_EQ(s.backend.GetInt("best", 0), 400);
  s.SetInt("best", 60);  // lowered by the session alone after the file agreed on 400: as set
  EXPECT_EQ(s.backend.GetInt("best", 0), 60);
}

TEST(WriteThroughSettings, AStoreReadAtStartWritesTheSessionsValuesAsTheyAre) {
  TestStore s(Progress(), true, Rules);
  EXPECT_EQ(s.GetInt("best", 0), 393);
  s.SetInt("gems", 10);  // spent 77
  s.SetInt("level", 1);
  EXPECT_EQ(s.backend.GetInt("gems", 0), 10);
  EXPECT_EQ(s.backend.GetInt("level", 0), 1) << "the session changed what it had read: its value";
}

TEST(WriteThroughSettings, ChangesMadeElsewhereWhileWritesFailedAreMergedNotOverwritten) {
  TestStore s(Progress(), true, Rules);
  s.writable = false;
  s.SetInt("gems", 97);  // 10 earned here
  s.SetInt("best", 395);
  // Meanwhile another copy of the game earns 20 gems and a better score.
  s.backend.SetInt("gems", 107);
  s.backend.SetInt("best", 410);
  s.writable = true;
  // Opened again after the failure, the store reads what is there now.
  s.Reread();
  s.SetFloat("volume", 1);
  EXPECT_EQ(s.backend.GetInt("gems", 0), 117);
  EXPECT_EQ(s.backend.GetInt("best", 0), 410);
}

TEST(SettingsMerge, AddWithinAddsWhileTheLevelStaysAndKeepsTheStoredValueOnceItMovedOn) {
  const MergeRule distance = MergeRule::AddWithin("level");
  struct Case {
    StoredValue base, stored, session;  // the distance
    StoredValue levelBase, levelStored, levelSession;
    StoredValue merged;
    const char* what;
  };
  const Case cases[] = {
      {I(30), I(40), I(50), I(2), I(2), I(2), I(60), "both flew towards level 3: 10 there, 20 here"},
      {I(30), I(30), I(50), I(2), I(2), I(2), I(50), "only here"},
      {I(30), I(0), I(50), I(2), I(3), I(2), I(0), "the other copy reached level 3: nothing carried into it"},
      {I(30), I(7), I(50), I(2), I(3), I(2), I(7), "and flew 7 towards level 4 since"},
      {I(30), I(30), I(50), I(2), I(3), I(2), I(30), "the same distance stored, but for another level"},
      {I(30), I(40), I(0), I(2), I(2), I(3), I(0), "this copy reaches level 3 in this write"},
      {I(30), I(9), I(0), I(2), I(3), I(3), I(9), "both reached level 3: the first one's distance stays"},
      {kAbsent, I(12), I(25), kAbsent, I(2), kAbsent, I(12), "a session from the defaults, the store at level 2"},
      {kAbsent, kAbsent, I(25), kAbsent, kAbsent, kAbsent, I(25), "a fresh store"},
      {I(30), I(40), I(50), I(5), I(2), I(5), I(50), "the stored level went back: this session's"},
      {I(INT_MAX - 5), I(INT_MAX - 1), I(INT_MAX), I(2), I(2), I(2), I(INT_MAX), "saturates"},
  };
  for (const Case& c : cases) {
    auto p = [](const StoredValue& v) { return v ? &*v : nullptr; };
    Engine::CompanionValues level{p(c.levelBase), p(c.levelStored), p(c.levelSession)};
    EXPECT_EQ(Merge(distance, p(c.base), p(c.stored), p(c.session), level), c.merged) << c.what;
  }
}

namespace {

// A copy of the game over a store that other copies write too.
class SharedStore final : public Engine::WriteThroughSettings {
 public:
  explicit SharedStore(MemorySettings& shared) : backend(shared) {
    SetMergePolicy([](std::string_view key) {
      if (key == "dist") return MergeRule::AddWithin("level");
      return Rules(key);
    });
    Loaded(backend, true);
  }
  MemorySettings& backend;

 private:
  void ReadLate() override {}
  void WriteUnsavedChanges() override {
    auto now = [this](std::string_view key) -> StoredValue {
      const auto* v = backend.Find(key);
      return v ? StoredValue(*v) : std::nullopt;
    };
    std::vector<std::pair<std::string, StoredValue>> merged;
    for (auto& key : unsaved_) merged.emplace_back(key, ToStore(key, now));
    for (auto& [key, value] : merged) backend.Put(key, value ? &*value : nullptr);
    for (auto& [key, value] : merged) Stored(key, value);
    unsaved_.clear();
  }
};

}  // namespace

TEST(WriteThroughSettings, TwoCopiesWritingOneStoreLoseNothingAndShowTheMerge) {
  MemorySettings file = Progress();  // best 393, level 2, gems 87
  file.SetInt("dist", 30);
  SharedStore a(file), b(file);

  a.SetInt("gems", 97);  // 10 earned in A
  b.SetInt("gems", 80);  // 7 spent in B
  EXPECT_EQ(file.GetInt("gems", 0), 90);
  EXPECT_EQ(b.GetInt("gems", 0), 90) << "B shows the merge";
  a.SetInt("gems", a.GetInt("gems", 0) + 5);
  EXPECT_EQ(file.GetInt("gems", 0), 95);
  EXPECT_EQ(a.GetInt("gems", 0), 95);

  a.SetInt("best", 400);
  b.SetInt("best", 395);
  EXPECT_EQ(file.GetInt("best", 0), 400);
  EXPECT_EQ(b.GetInt("best", 0), 400);

  a.SetFloat("volume", 1);
  b.SetFloat("volume", 0.5f);
  EXPECT_EQ(file.GetFloat("volume", -1), 0.5f) << "a preference: the latest";

  a.SetInt("dist", 50);  // 20 flown in A, 10 in B, towards level 3
  b.SetInt("dist", 40);
  EXPECT_EQ(file.GetInt("dist", 0), 60);
  {
    b.BeginGroup();  // B reaches level 3
    b.SetInt("level", 3);
    b.SetInt("dist", 0);
    EXPECT_EQ(file.GetInt("level", 0), 2) << "nothing written before the group ends";
    b.EndGroup();
  }
  EXPECT_EQ(file.GetInt("level", 0), 3);
  EXPECT_EQ(file.GetInt("dist", -1), 0);
  a.SetInt("dist", a.GetInt("dist", 0) + 15);  // A flew 15 more, still towards level 3 as it knows
  EXPECT_EQ(file.GetInt("dist", -1), 0) << "not carried into level 3";
  EXPECT_EQ(a.GetInt("level", 0), 3) << "A shows the level B reached";
  a.SetInt("dist", a.GetInt("dist", 0) + 5);
  EXPECT_EQ(file.GetInt("dist", -1), 5);

  // Both complete level 3: one level-up, and what B flew since stays.
  b.SetInt("dist", b.GetInt("dist", 0) + 100);  // B saw 0 at level 3; now 105 with A's 5
  b.BeginGroup();
  b.SetInt("level", 4);
  b.SetInt("dist", 0);
  b.EndGroup();
  b.SetInt("dist", 7);
  a.BeginGroup();
  a.SetInt("level", 4);
  a.SetInt("dist", 0);
  a.EndGroup();
  EXPECT_EQ(file.GetInt("level", 0), 4);
  EXPECT_EQ(file.GetInt("dist", -1), 7);
  EXPECT_EQ(a.GetInt("dist", -1), 7);
}
