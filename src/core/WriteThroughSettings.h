#pragma once
// The shape every persistent settings store shares: reads come from an in-memory copy, and a
// change goes into that copy first and is then written through to where the settings live. Keys
// whose write has not reached it yet wait in `unsaved_` and go out with the next change, so a
// failing disk or a full browser storage never loses a value the game still holds.
//
// Another copy of the game (a second window, another tab) may write the same store at any time.
// So every write reads the key's value in the store at that moment, under the store's write lock,
// and writes the merge of the two by the key's rule (core/SettingsMerge.h) against the value this
// session last read or wrote; the session then shows the merged value. Gems earned in two copies
// add up, the best score is the better one, a preference is the latest.
//
// A store never writes what it has not read. One that could not be read at start (locked by
// another program, unreadable) plays from the defaults and keeps every change in memory; before
// its first write it reads what the store holds, and each change is merged with that the same
// way, so that no stored progress is lowered.

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <variant>

#include "core/MemorySettings.h"
#include "core/Settings.h"
#include "core/SettingsMerge.h"

namespace Engine {

class WriteThroughSettings : public SettingsStore {
 public:
  [[nodiscard]] Type TypeOf(std::string_view key) const final { return memory_.TypeOf(key); }
  [[nodiscard]] int GetInt(std::string_view key, int fallback) const final { return memory_.GetInt(key, fallback); }
  [[nodiscard]] float GetFloat(std::string_view key, float fallback) const final {
    return memory_.GetFloat(key, fallback);
  }
  [[nodiscard]] std::string GetString(std::string_view key, std::string_view fallback) const final {
    return memory_.GetString(key, fallback);
  }
  void SetInt(std::string_view key, int value) final {
    memory_.SetInt(key, value);
    Changed(key);
  }
  void SetFloat(std::string_view key, float value) final {
    memory_.SetFloat(key, value);
    Changed(key);
  }
  void SetString(std::string_view key, std::string_view value) final {
    memory_.SetString(key, value);
    Changed(key);
  }
  void DeleteKey(std::string_view key) final {
    memory_.DeleteKey(key);
    Changed(key);
  }

  // Changes kept only in memory, waiting for the next write to reach the store.
  [[nodiscard]] size_t UnsavedChanges() const { return unsaved_.size(); }
  // Whether what the store holds has been read; until then nothing is written to it.
  [[nodiscard]] bool hasRead() const { return read_; }
  // How each key is merged where the session and the store both changed it (default: Latest).
  void SetMergePolicy(MergePolicy policy) { policy_ = std::move(policy); }
  // Writes made between these two reach the store in one transaction (a level and its distance).
  void BeginGroup() final { ++group_; }
  void EndGroup() final {
    if (group_ > 0 && --group_ == 0 && !unsaved_.empty()) WriteThrough();
  }

 protected:
  // Whether a change waiting to be written is of a secret key (MergeRule::secret).
  [[nodiscard]] bool UnsavedSecret() const {
    if (!policy_) return false;
    for (const auto& key : unsaved_)
      if (policy_(key).secret) return true;
    return false;
  }
  // Everything the store holds, as just read. At start the session takes these values; later
  // (the store could not be read at start, or was opened again after a failure) they are what
  // the store holds now, and each change is merged with them before it is written.
  void Loaded(const MemorySettings& rows, bool atStart) {
    if (atStart) {
      memory_ = rows;
      base_ = rows;
    }
    stored_ = rows;
    read_ = true;
  }
  // What the store holds for a key at this moment (empty: absent), read while the writer holds
  // the store's write lock.
  using ReadNow = std::function<StoredValue(std::string_view key)>;
  // The value to write for `key` (empty: remove it): the session's, or the merge where the store
  // changed too, against what `now` reads. Only meaningful once read. Every key of a write is
  // merged before any is written, so that each sees the store as it was.
  [[nodiscard]] StoredValue ToStore(std::string_view key, const ReadNow& now) {
    const MergeRule rule = policy_ ? policy_(key) : MergeRule::Latest();
    Hold(key, now(key));
    CompanionValues companion;
    if (rule.kind == MergeRule::Kind::AddWithin && rule.companion) {
      Hold(rule.companion, now(rule.companion));
      companion = {base_.Find(rule.companion), stored_.Find(rule.companion), memory_.Find(rule.companion)};
    }
    return Merge(rule, base_.Find(key), stored_.Find(key), memory_.Find(key), companion);
  }
  // One line that tells what a write of `key` as `merged` did, for a maintainer who follows two
  // copies of the game (--verbose): "_totalGems = 102 (held 95; this copy 90 -> 97)".
  // A secret key's values show as "(hidden)". Call between ToStore and Stored.
  [[nodiscard]] std::string Describe(std::string_view key, const StoredValue& merged) const {
    const bool secret = policy_ && policy_(key).secret;
    auto text = [secret](const Value* v) -> std::string {
      if (!v) return "absent";
      if (secret) return "(hidden)";
      if (auto* i = std::get_if<int>(v)) return std::to_string(*i);
      if (auto* f = std::get_if<float>(v)) return std::to_string(*f);
      return "\"" + std::get<std::string>(*v) + "\"";
    };
    return std::string(key) + " = " + text(merged ? &*merged : nullptr) + " (held " + text(stored_.Find(key)) +
           "; this copy " + text(base_.Find(key)) + " -> " + text(memory_.Find(key)) + ")";
  }
  // `key` was written as `value`: the store and the session agree on it again, and the session
  // shows the merged value. A companion read for it that this session has not changed takes the
  // store's value too (another copy reached the next level).
  void Stored(std::string_view key, const StoredValue& value) {
    const Value* v = value ? &*value : nullptr;
    stored_.Put(key, v);
    base_.Put(key, v);
    memory_.Put(key, v);
    const MergeRule rule = policy_ ? policy_(key) : MergeRule::Latest();
    if (rule.kind == MergeRule::Kind::AddWithin && rule.companion && !unsaved_.count(rule.companion) &&
        IsLarger(stored_.Find(rule.companion), base_.Find(rule.companion))) {
      memory_.Put(rule.companion, stored_.Find(rule.companion));
      base_.Put(rule.companion, stored_.Find(rule.companion));
    }
  }
  // What the store holds now, read again (another copy wrote it): each key this session has no
  // unsaved change of takes the stored value. True when a value the session shows changed.
  bool Adopt(const MemorySettings& rows) {
    bool changed = false;
    std::set<std::string, std::less<>> keys;
    for (const MemorySettings* from : {&rows, static_cast<const MemorySettings*>(&memory_)})
      for (const auto& [key, value] : from->values()) keys.insert(key);
    for (const auto& key : keys) {
      if (unsaved_.count(key)) continue;
      const Value* now = rows.Find(key);
      const Value* shown = memory_.Find(key);
      if (!(now == shown || (now && shown && *now == *shown))) changed = true;
      memory_.Put(key, now);
      base_.Put(key, now);
      stored_.Put(key, now);
    }
    return changed;
  }
  // The store was replaced by an empty one (a damaged file moved aside): every key is written
  // anew, and nothing in it is what the session last agreed on.
  void RewriteAll() {
    for (const auto* from : {&memory_, &stored_, &base_})
      for (const auto& [key, value] : from->values()) unsaved_.insert(key);
    base_.Clear();
  }

  // Tries to read a store that could not be read before; calls Loaded(rows, false) if it can.
  virtual void ReadLate() = 0;
  // Writes every key of `unsaved_` as ToStore gives it (an empty value removes the key), calls
  // Stored for each and takes the written ones out of `unsaved_`. Must write nothing while
  // !hasRead().
  virtual void WriteUnsavedChanges() = 0;

  MemorySettings memory_;  // what this session plays with
  std::set<std::string, std::less<>> unsaved_;

 private:
  using Value = MemorySettings::Value;
  void Changed(std::string_view key) {
    unsaved_.emplace(key);
    if (group_ == 0) WriteThrough();
  }
  void WriteThrough() {
    if (!read_) ReadLate();
    WriteUnsavedChanges();
  }
  void Hold(std::string_view key, const StoredValue& now) { stored_.Put(key, now ? &*now : nullptr); }

  MemorySettings base_;    // per key, the session's value when it and the store last agreed
  MemorySettings stored_;  // per key, what the store holds as far as this session knows
  bool read_ = false;
  int group_ = 0;
  MergePolicy policy_;
};

}  // namespace Engine
