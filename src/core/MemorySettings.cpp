#include "core/MemorySettings.h"

namespace Engine {

SettingsStore::Type MemorySettings::TypeOf(std::string_view key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return Type::None;
  // The cases follow the order of the alternatives in Value (int, float, string), so reordering
  // the variant means changing them too.
  switch (it->second.index()) {
    case 0:
      return Type::Int;
    case 1:
      return Type::Float;
    default:
      return Type::String;
  }
}
int MemorySettings::GetInt(std::string_view key, int fallback) const {
  auto it = values_.find(key);
  if (it != values_.end())
    if (auto* v = std::get_if<int>(&it->second)) return *v;
  return fallback;
}
float MemorySettings::GetFloat(std::string_view key, float fallback) const {
  auto it = values_.find(key);
  if (it != values_.end())
    if (auto* v = std::get_if<float>(&it->second)) return *v;
  return fallback;
}
std::string MemorySettings::GetString(std::string_view key, std::string_view fallback) const {
  auto it = values_.find(key);
  if (it != values_.end())
    if (auto* v = std::get_if<std::string>(&it->second)) return *v;
  return std::string(fallback);
}
void MemorySettings::DeleteKey(std::string_view key) {
  // Finding by string_view and erasing by iterator avoids building a std::string for the key.
  auto it = values_.find(key);
  if (it != values_.end()) values_.erase(it);
}

}  // namespace Engine
