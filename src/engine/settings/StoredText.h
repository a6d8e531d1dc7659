#pragma once
// A typed setting written as text, for stores that only keep strings (the browser's
// localStorage): "i:42", "f:0.5", "s:any text". Floats keep nine significant digits, so every
// float comes back exactly, and always use '.'.

#include <string>
#include <string_view>

#include "core/MemorySettings.h"

namespace Engine::StoredText {
// The stored form of `key` in `from`; empty when the key is absent.
std::string Encode(const MemorySettings& from, std::string_view key);
// The stored form of one value.
std::string Encode(const MemorySettings::Value& value);
// Sets `key` in `into` from its stored form; false (and nothing set) for a text that is not one.
bool Decode(std::string_view stored, std::string_view key, MemorySettings& into);
}  // namespace Engine::StoredText
