#include "engine/services/ServiceConfig.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/Numbers.h"
#include "core/Printable.h"
#include "engine/services/PlainFile.h"

namespace Engine {
namespace {
constexpr size_t kMaxFileBytes = 1 << 20;
constexpr size_t kMaxValueLength = 4096;

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

bool IsPrintable(std::string_view s) {
  for (unsigned char c : s)
    if (c < 0x20 || c == 0x7f) return false;
  return true;
}

// Splits "key = value" (value optionally in double quotes); nullopt with a reason otherwise.
std::optional<std::pair<std::string, std::string>> SplitAssignment(std::string_view line, std::string* why) {
  auto eq = line.find('=');
  if (eq == std::string_view::npos) {
    *why = "expected key = value";
    return std::nullopt;
  }
  auto key = Trim(line.substr(0, eq));
  auto value = Trim(line.substr(eq + 1));
  if (!ServiceConfig::IsValidKey(key)) {
    *why = "a key is letters, digits, '.', '_' or '-'";
    return std::nullopt;
  }
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
  if (value.size() > kMaxValueLength || !IsPrintable(value)) {
    *why = "the value is too long or holds control characters";
    return std::nullopt;
  }
  return std::make_pair(std::string(key), std::string(value));
}
}  // namespace

bool ServiceConfig::IsValidKey(std::string_view key) {
  if (key.empty() || key.size() > 128) return false;
  for (char c : key)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '-')) return false;
  return true;
}

bool ServiceConfig::LoadFile(const std::string& path, std::vector<std::string>* problems) {
  const std::string shown = Printable(path);
  auto fail = [&](const std::string& why) {
    if (problems) problems->push_back("cannot read the configuration file " + shown + ": " + why);
    return false;
  };
  // Not blocking: a FIFO or a device put in the file's place must not hang the start. Only a
  // plain file is read; a folder would read as empty and pass for a file without values.
  std::string why;
  const int fd = OpenPlainFile(path, O_RDONLY, why);
  if (fd < 0) return fail(why);
  std::string text(kMaxFileBytes + 1, '\0');
  size_t got = 0;
  while (got < text.size()) {
    const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int error = errno;
      ::close(fd);
      return fail(std::strerror(error));
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  ::close(fd);
  text.resize(got);
  if (text.size() > kMaxFileBytes) {
    if (problems) problems->push_back("the configuration file " + shown + " is larger than 1 MiB; not read");
    return false;
  }
  ParseText(text, path, problems);
  return true;
}

void ServiceConfig::ParseText(std::string_view text, std::string_view origin, std::vector<std::string>* problems) {
  int lineNo = 0;
  while (!text.empty()) {
    auto nl = text.find('\n');
    auto line = text.substr(0, nl);
    text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
    ++lineNo;
    auto hash = line.find('#');
    if (hash != std::string_view::npos) line = line.substr(0, hash);
    line = Trim(line);
    if (line.empty()) continue;
    std::string why;
    if (auto kv = SplitAssignment(line, &why)) {
      values_[kv->first] = kv->second;
    } else if (problems) {
      problems->push_back(Printable(origin) + ":" + std::to_string(lineNo) + ": " + why + "; line ignored");
    }
  }
}

bool ServiceConfig::Assign(std::string_view assignment, std::string* problem) {
  std::string why;
  auto kv = SplitAssignment(Trim(assignment), &why);
  if (!kv) {
    // The value may be a secret, and a malformed line may be all value: only a well-formed key
    // is named.
    const auto eq = assignment.find('=');
    const auto key = eq == std::string_view::npos ? std::string_view{} : Trim(assignment.substr(0, eq));
    if (problem) *problem = "--set" + (IsValidKey(key) ? " " + std::string(key) : std::string()) + ": " + why;
    return false;
  }
  values_[kv->first] = kv->second;
  return true;
}

void ServiceConfig::Set(std::string_view key, std::string_view value) {
  values_[std::string(key)] = std::string(value);
}

std::optional<std::string> ServiceConfig::Find(std::string_view key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

std::string ServiceConfig::GetString(std::string_view key, std::string_view fallback) const {
  auto it = values_.find(key);
  return it == values_.end() ? std::string(fallback) : it->second;
}

float ServiceConfig::GetFloat(std::string_view key, float fallback, std::vector<std::string>* problems) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  if (auto v = Numbers::TryParseFloat(it->second)) return static_cast<float>(*v);
  if (problems) problems->push_back(std::string(key) + " is not a number; using the default");
  return fallback;
}

int ServiceConfig::GetInt(std::string_view key, int fallback, std::vector<std::string>* problems) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  if (auto v = Numbers::TryParseInt(it->second); v && *v >= INT32_MIN && *v <= INT32_MAX) return static_cast<int>(*v);
  if (problems) problems->push_back(std::string(key) + " is not a whole number; using the default");
  return fallback;
}

bool ServiceConfig::GetBool(std::string_view key, bool fallback, std::vector<std::string>* problems) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  const std::string& v = it->second;
  if (v == "1" || v == "true" || v == "yes" || v == "on") return true;
  if (v == "0" || v == "false" || v == "no" || v == "off") return false;
  if (problems) problems->push_back(std::string(key) + " is not a yes/no value; using the default");
  return fallback;
}

bool IsEventToken(std::string_view token) {
  if (token.size() != 6) return false;
  for (char c : token)
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
  return true;
}

bool IsAppKey(std::string_view key) {
  if (key.size() < 4 || key.size() > 64) return false;
  for (char c : key)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_')) return false;
  return true;
}

std::string Fingerprint(std::string_view secret) {
  uint32_t h = 2166136261u;  // FNV-1a: enough to tell two keys apart, useless to recover one
  for (unsigned char c : secret) {
    h ^= c;
    h *= 16777619u;
  }
  char buf[9];
  std::snprintf(buf, sizeof buf, "%08x", h);
  return buf;
}

}  // namespace Engine
