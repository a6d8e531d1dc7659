#pragma once
// The shape every persistent settings store shares: reads come from an in-memory copy, and a
// change goes into that copy first and is then written through to where the settings live. Keys
// whose write has not reached it yet wait in `unsaved_` and go out with the next change, so a
// failing disk or a full browser storage never loses a value the game still holds.

#include <set>
#include <string>

#include "core/MemorySettings.h"
#include "core/Settings.h"

namespace Korvanta {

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
  [[nodiscard]] size_t unsavedChanges() const { return unsaved_.size(); }

 protected:
  // Writes every key of `unsaved_` (a key absent from memory is to be removed) and takes the
  // written ones out of it.
  virtual void WriteUnsavedChanges() = 0;

  MemorySettings memory_;
  std::set<std::string, std::less<>> unsaved_;

 private:
  void Changed(std::string_view key) {
    unsaved_.emplace(key);
    WriteUnsavedChanges();
  }
};

}  // namespace Korvanta
