#pragma once
// How a stored value is merged when both this session and the store changed it since they last
// agreed: another copy of the game wrote the same save meanwhile (every write merges with what
// the store holds at that moment), or the store could not be read at start (locked, unreadable)
// and the session played from the defaults. The stores know no keys: the game gives them a rule
// for each (stored/StoredKeys.h).
//
// A three-way merge of one key: `base` is this session's value when it and the store last
// agreed (absent when the store was never read), `stored` what the store holds now, `session`
// this session's value now. Where only one side changed, that side's value is the result; where
// both did, the key's rule decides:
//   Latest     this session's value (preferences).
//   Larger     the larger of the two (counters that only grow: high score, level, an owned plane);
//              strings compare by the whole number they start with (a score kept with its record).
//   AddChange  the stored value plus what this session changed (earned minus spent), counted from
//              `start` where a side is absent; saturating at the 32-bit limit, never negative.
//   AddWithin  AddChange while the value of another key, the `companion` (the level a distance
//              counts towards), is what this session last agreed on. Where the store's companion
//              has moved on since, the stored value stands: what this session added belonged to
//              a level that is done. Where this session moves the companion on itself (in the
//              same write), its own value stands.
// A rule that does not fit the values (a string with no leading number under Larger, a float
// under AddChange) falls back to Latest.

#include <functional>
#include <optional>
#include <string_view>

#include "core/MemorySettings.h"

namespace Engine {

struct MergeRule {
  enum class Kind { Latest, Larger, AddChange, AddWithin };
  Kind kind = Kind::Latest;
  int start = 0;                    // AddChange, AddWithin: the value counted from when absent
  const char* companion = nullptr;  // AddWithin: the key whose value this one belongs to
  // A value no log line may show (a password): a store that tells its writes says only that one
  // was written, and keeps its file readable by its owner alone.
  bool secret = false;

  static constexpr MergeRule Latest() { return {Kind::Latest, 0}; }
  static constexpr MergeRule Larger() { return {Kind::Larger, 0}; }
  static constexpr MergeRule AddChange(int start = 0) { return {Kind::AddChange, start}; }
  static constexpr MergeRule AddWithin(const char* companion, int start = 0) {
    return {Kind::AddWithin, start, companion};
  }
  [[nodiscard]] constexpr MergeRule Secret() const {
    MergeRule r = *this;
    r.secret = true;
    return r;
  }
};

// The companion's three values for an AddWithin merge, as for the key itself.
struct CompanionValues {
  const MemorySettings::Value* base = nullptr;
  const MemorySettings::Value* stored = nullptr;
  const MemorySettings::Value* session = nullptr;
};

// The rule for a key; an empty policy merges every key as Latest.
using MergePolicy = std::function<MergeRule(std::string_view key)>;

using StoredValue = std::optional<MemorySettings::Value>;  // empty: the key is absent

StoredValue Merge(const MergeRule& rule, const MemorySettings::Value* base, const MemorySettings::Value* stored,
                  const MemorySettings::Value* session, const CompanionValues& companion = {});

// Whether `a` is a larger number than `b`, an absent value counting as smaller than any.
bool IsLarger(const MemorySettings::Value* a, const MemorySettings::Value* b);

}  // namespace Engine
