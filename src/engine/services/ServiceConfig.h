#pragma once
// Deployment values of the outside services: the ad network's app keys, the attribution event
// tokens and the local ad network's behaviour. They come from a file of `key = value` lines
// ('#' starts a comment) and from command-line overrides, never from code.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class ServiceConfig {
 public:
  // Reads a file; its values replace earlier ones. Problems (a missing file, a malformed line)
  // are appended to `problems` as readable sentences; good lines are kept either way.
  bool LoadFile(const std::string& path, std::vector<std::string>* problems);
  void ParseText(std::string_view text, std::string_view origin, std::vector<std::string>* problems);
  // One "key=value" override as given on the command line.
  bool Assign(std::string_view assignment, std::string* problem);
  void Set(std::string_view key, std::string_view value);

  [[nodiscard]] bool Has(std::string_view key) const { return values_.count(std::string(key)) > 0; }
  [[nodiscard]] std::optional<std::string> Find(std::string_view key) const;
  [[nodiscard]] std::string GetString(std::string_view key, std::string_view fallback = {}) const;
  // Typed reads; an absent key or one whose value does not parse gives the fallback, and the
  // latter is noted in `problems` when given.
  [[nodiscard]] float GetFloat(std::string_view key, float fallback,
                               std::vector<std::string>* problems = nullptr) const;
  [[nodiscard]] int GetInt(std::string_view key, int fallback, std::vector<std::string>* problems = nullptr) const;
  // 1/0, true/false, yes/no, on/off.
  [[nodiscard]] bool GetBool(std::string_view key, bool fallback, std::vector<std::string>* problems = nullptr) const;
  [[nodiscard]] const std::map<std::string, std::string, std::less<>>& values() const { return values_; }

  [[nodiscard]] static bool IsValidKey(std::string_view key);

 private:
  std::map<std::string, std::string, std::less<>> values_;
};

// An attribution event token: exactly six lower-case letters or digits.
[[nodiscard]] bool IsEventToken(std::string_view token);
// An ad network app key: 4 to 64 letters, digits, '-' or '_'.
[[nodiscard]] bool IsAppKey(std::string_view key);
// A short, stable stand-in for a secret, for logs: eight hex digits of a hash, never the value.
[[nodiscard]] std::string Fingerprint(std::string_view secret);

}  // namespace Engine
