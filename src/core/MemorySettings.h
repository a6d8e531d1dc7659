#pragma once
// A settings store that keeps everything in memory: for tests, and as the working copy that
// a persistent store falls back on when a write fails.

#include <map>
#include <string>
#include <variant>

#include "core/Settings.h"

namespace Engine {

class MemorySettings : public SettingsStore {
 public:
  using Value = std::variant<int, float, std::string>;
  [[nodiscard]] Type TypeOf(std::string_view key) const override;
  [[nodiscard]] int GetInt(std::string_view key, int fallback) const override;
  [[nodiscard]] float GetFloat(std::string_view key, float fallback) const override;
  [[nodiscard]] std::string GetString(std::string_view key, std::string_view fallback) const override;
  void SetInt(std::string_view key, int value) override { values_[std::string(key)] = value; }
  void SetFloat(std::string_view key, float value) override { values_[std::string(key)] = value; }
  void SetString(std::string_view key, std::string_view value) override {
    values_[std::string(key)] = std::string(value);
  }
  void DeleteKey(std::string_view key) override;
  // The value of `key`, or null when it is absent.
  [[nodiscard]] const Value* Find(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
  }
  // Sets `key` to `value`, or removes it for a null value.
  void Put(std::string_view key, const Value* value) {
    if (!value) return DeleteKey(key);
    auto it = values_.find(key);
    if (it != values_.end())
      it->second = *value;
    else
      values_.emplace(std::string(key), *value);
  }
  [[nodiscard]] const std::map<std::string, Value, std::less<>>& values() const { return values_; }
  void Clear() { values_.clear(); }

 private:
  std::map<std::string, Value, std::less<>> values_;
};

}  // namespace Engine
