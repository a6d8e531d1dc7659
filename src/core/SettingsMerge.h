#pragma once
// How a stored value is merged when both this session and the store changed it since they last
// agreed: the store could not be read at start (locked, unreadable) and the session played from
// the defaults, or another program wrote the file while this session could not. The stores know
// no keys: the game gives them a rule for each (stored/StoredKeys.h).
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
// A rule that does not fit the values (a string with no leading number under Larger, a float
// under AddChange) falls back to Latest.

#include <functional>
#include <optional>
#include <string_view>

#include "core/MemorySettings.h"

namespace Engine {

struct MergeRule {
  enum class Kind { Latest, Larger, AddChange };
  Kind kind = Kind::Latest;
  int start = 0;  // AddChange: the value the game starts from when the key is absent

  static constexpr MergeRule Latest() { return {Kind::Latest, 0}; }
  static constexpr MergeRule Larger() { return {Kind::Larger, 0}; }
  static constexpr MergeRule AddChange(int start = 0) { return {Kind::AddChange, start}; }
};

// The rule for a key; an empty policy merges every key as Latest.
using MergePolicy = std::function<MergeRule(std::string_view key)>;

using StoredValue = std::optional<MemorySettings::Value>;  // empty: the key is absent

StoredValue Merge(const MergeRule& rule, const MemorySettings::Value* base, const MemorySettings::Value* stored,
                  const MemorySettings::Value* session);

}  // namespace Engine
