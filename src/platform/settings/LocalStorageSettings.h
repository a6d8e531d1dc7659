#pragma once
// Stored settings in the browser's localStorage, each write at once. Keys are prefixed with
// "korvanta." and values carry their type (StoredText.h). Reads come from an
// in-memory copy taken at start; a write the browser refuses (storage full or switched off)
// keeps the value in memory and is tried again with the next write.

#include <set>
#include <string>

#include "core/MemorySettings.h"
#include "core/Settings.h"

namespace Engine {

class LocalStorageSettings final : public Korvanta::SettingsStore {
 public:
  LocalStorageSettings();

  [[nodiscard]] Type TypeOf(std::string_view key) const override { return memory_.TypeOf(key); }
  [[nodiscard]] int GetInt(std::string_view key, int fallback) const override { return memory_.GetInt(key, fallback); }
  [[nodiscard]] float GetFloat(std::string_view key, float fallback) const override {
    return memory_.GetFloat(key, fallback);
  }
  [[nodiscard]] std::string GetString(std::string_view key, std::string_view fallback) const override {
    return memory_.GetString(key, fallback);
  }
  void SetInt(std::string_view key, int value) override;
  void SetFloat(std::string_view key, float value) override;
  void SetString(std::string_view key, std::string_view value) override;
  void DeleteKey(std::string_view key) override;

  [[nodiscard]] size_t unsavedChanges() const { return unsaved_.size(); }

 private:
  void Write(std::string_view key);

  Korvanta::MemorySettings memory_;
  std::set<std::string, std::less<>> unsaved_;
  bool failing_ = false;
};

}  // namespace Engine
