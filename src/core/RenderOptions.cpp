#include "core/RenderOptions.h"

namespace Korvanta {

RenderOptions::RenderOptions(std::initializer_list<std::pair<std::string, std::string>> init) {
  // Going through Set means a repeated key keeps its first position and takes its last value.
  for (auto& [k, v] : init) Set(k, v);
}

void RenderOptions::Set(std::string_view key, std::string_view value) {
  for (auto& e : entries_)
    if (e.first == key) {
      e.second = value;
      return;
    }
  entries_.emplace_back(std::string(key), std::string(value));
}

const std::string* RenderOptions::Find(std::string_view key) const {
  for (auto& e : entries_)
    if (e.first == key) return &e.second;
  return nullptr;
}

std::optional<std::string> RenderOptions::Get(std::string_view key) const {
  if (auto* v = Find(key)) return *v;
  return std::nullopt;
}
std::optional<int> RenderOptions::GetInt(std::string_view key) const {
  if (auto* v = Find(key)) return ParseInt(*v);
  return std::nullopt;
}
std::optional<float> RenderOptions::GetFloat(std::string_view key) const {
  if (auto* v = Find(key)) return ParseFloat(*v);
  return std::nullopt;
}
std::optional<bool> RenderOptions::GetFlag(std::string_view key) const {
  if (auto* v = Find(key)) return ParseFlag(*v);
  return std::nullopt;
}

}  // namespace Korvanta
