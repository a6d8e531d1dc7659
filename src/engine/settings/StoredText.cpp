#include "engine/settings/StoredText.h"

#include <cstdint>
#include <cstdio>

#include "core/Numbers.h"

namespace Engine::StoredText {

std::string Encode(const MemorySettings& from, std::string_view key) {
  const auto* value = from.Find(key);
  return value ? Encode(*value) : std::string();
}

std::string Encode(const MemorySettings::Value& value) {
  if (auto* i = std::get_if<int>(&value)) return "i:" + std::to_string(*i);
  if (auto* f = std::get_if<float>(&value)) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(*f));
    for (char* p = buf; *p; ++p)
      if (*p == ',') *p = '.';
    return std::string("f:") + buf;
  }
  return "s:" + std::get<std::string>(value);
}

bool Decode(std::string_view stored, std::string_view key, MemorySettings& into) {
  if (stored.size() < 2 || stored[1] != ':') return false;
  std::string_view body = stored.substr(2);
  switch (stored[0]) {
    case 'i': {
      auto v = Numbers::TryParseInt(body);
      if (!v || *v < INT32_MIN || *v > INT32_MAX) return false;
      into.SetInt(key, static_cast<int>(*v));
      return true;
    }
    case 'f': {
      auto v = Numbers::TryParseFloat(body);
      if (!v) return false;
      into.SetFloat(key, static_cast<float>(*v));
      return true;
    }
    case 's':
      into.SetString(key, body);
      return true;
    default:
      return false;
  }
}

}  // namespace Engine::StoredText
