#pragma once
// The shape every persistent settings store shares: reads come from an in-memory copy, and a
// change goes into that copy first and is then written through to where the settings live. Keys
// whose write has not reached it yet wait in `unsaved_` and go out with the next change, so a
// failing disk or a full browser storage never loses a value the game still holds.
//
// A store never writes what it has not read. One that could not be read at start (locked by
// another program, unreadable) plays from the defaults and keeps every change in memory; before
// its first write it reads what the store holds, and each change is merged with that by the
// key's rule (core/SettingsMerge.h), so that no stored progress is lowered. The session keeps
// seeing its own values; the store gets the merged ones, for the rest of the session.

#include <set>
#include <string>
#include <utility>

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

 protected:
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
  // The value to write for `key` (empty: remove it): the session's, or the merge where the
  // store changed too. Only meaningful once read.
  [[nodiscard]] StoredValue ToStore(std::string_view key) const {
    return Merge(policy_ ? policy_(key) : MergeRule::Latest(), base_.Find(key), stored_.Find(key), memory_.Find(key));
  }
  // `key` was written as `value`: the store and the session agree on it again.
  void Stored(std::string_view key, const StoredValue& value) {
    stored_.Put(key, value ? &*value : nullptr);
    base_.Put(key, memory_.Find(key));
  }
  // The store was replaced by an empty one (a damaged file moved aside): every key is written anew.
  void RewriteAll() {
    for (const auto* from : {&memory_, &stored_, &base_})
      for (const auto& [key, value] : from->values()) unsaved_.insert(key);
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
  void Changed(std::string_view key) {
    unsaved_.emplace(key);
    if (!read_) ReadLate();
    WriteUnsavedChanges();
  }

  MemorySettings base_;    // per key, the session's value when it and the store last agreed
  MemorySettings stored_;  // per key, what the store holds as far as this session knows
  bool read_ = false;
  MergePolicy policy_;
};

}  // namespace Engine
