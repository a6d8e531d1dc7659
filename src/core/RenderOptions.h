#pragma once
// The string map a controller hands to a screen's Render. Keys keep the order in which they
// were added; numbers are written and read in plain decimal form whatever the locale.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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

  [[nodiscard]] const std::vector<std::pair<std::string, std::string>>& Entries() const { return entries_; }
  [[nodiscard]] size_t Count() const { return entries_.size(); }
  [[nodiscard]] bool Empty() const { return entries_.empty(); }

  // Plain decimal integer: optional surrounding white space, optional sign, digits. A value
  // that does not parse reads as 0; one beyond the 32-bit range reads as the nearest bound.
  static int ParseInt(std::string_view text);
  // Decimal number with '.' as the separator and an optional exponent, in any locale. A value
  // that does not parse, or is not finite, reads as 0.
  static float ParseFloat(std::string_view text);
  // True exactly for "true".
  static bool ParseFlag(std::string_view text) { return text == "true"; }
  // Strict forms used by the two above; nullopt when the text is not a number.
  static std::optional<long long> TryParseInt(std::string_view text);
  static std::optional<double> TryParseFloat(std::string_view text);

  static std::string FormatInt(long long value);
  // Up to seven significant digits, shortest form: 0.5, 0.3333333, 1.
  static std::string FormatFloat(float value);

 private:
  std::vector<std::pair<std::string, std::string>> entries_;
};

}  // namespace Korvanta
