#pragma once
// The string map a controller hands to a screen's Render. Keys keep the order in which they
// were added; numbers are written and read in plain decimal form whatever the locale.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/Numbers.h"

namespace Korvanta {

class RenderOptions {
 public:
  RenderOptions() = default;
  RenderOptions(std::initializer_list<std::pair<std::string, std::string>> init);

  // Adds the key, or replaces its value in place when it is already there.
  void Set(std::string_view key, std::string_view value);
  void Set(std::string_view key, int value) { Set(key, FormatInt(value)); }
  void Set(std::string_view key, float value) { Set(key, FormatFloat(value)); }
  void SetFlag(std::string_view key, bool value) { Set(key, value ? "true" : "false"); }

  [[nodiscard]] bool Has(std::string_view key) const { return Find(key) != nullptr; }
  [[nodiscard]] const std::string* Find(std::string_view key) const;
  [[nodiscard]] std::optional<std::string> Get(std::string_view key) const;
  // Typed reads of a present key; nullopt when the key is absent.
  [[nodiscard]] std::optional<int> GetInt(std::string_view key) const;
  [[nodiscard]] std::optional<float> GetFloat(std::string_view key) const;
  [[nodiscard]] std::optional<bool> GetFlag(std::string_view key) const;

  [[nodiscard]] const std::vector<std::pair<std::string, std::string>>& entries() const { return entries_; }
  [[nodiscard]] size_t Count() const { return entries_.size(); }
  [[nodiscard]] bool Empty() const { return entries_.empty(); }

  // The number forms of core/Numbers.h, which the screens read their options with.
  static int ParseInt(std::string_view text) { return Engine::Numbers::ParseInt(text); }
  static float ParseFloat(std::string_view text) { return Engine::Numbers::ParseFloat(text); }
  // True exactly for "true".
  static bool ParseFlag(std::string_view text) { return text == "true"; }
  static std::optional<long long> TryParseInt(std::string_view text) { return Engine::Numbers::TryParseInt(text); }
  static std::optional<double> TryParseFloat(std::string_view text) { return Engine::Numbers::TryParseFloat(text); }
  static std::string FormatInt(long long value) { return Engine::Numbers::FormatInt(value); }
  static std::string FormatFloat(float value) { return Engine::Numbers::FormatFloat(value); }

 private:
  std::vector<std::pair<std::string, std::string>> entries_;
};

}  // namespace Korvanta
