#pragma once
// The little JSON the board answers with, read without a library: a few flat objects and one
// list of them. A general JSON library cost the page 27 KB of its download for that. Strict
// (RFC 8259): anything else, and nesting deeper than 16, reads as nothing.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Korvanta::Daily::BoardJson {

struct Value {
  enum class Kind { Null, Bool, Number, String, Array, Object } kind = Kind::Null;
  bool boolean = false;
  std::optional<int64_t> integer;  // a Number written as a whole number that fits
  std::string text;                // a String, unescaped (UTF-8)
  std::vector<Value> items;        // an Array; an Object's values
  std::vector<std::string> names;  // an Object's names, one for each of `items`, in order

  // The member `key` of an object (the last of that name); null for none or another kind.
  [[nodiscard]] const Value* Find(std::string_view key) const;
  // A member that is a whole number from 0 to 2^31 - 1, or a string.
  [[nodiscard]] std::optional<int> Count(std::string_view key) const;
  [[nodiscard]] std::optional<std::string> Text(std::string_view key) const;
};

[[nodiscard]] std::optional<Value> Parse(std::string_view json);

// `text` as a JSON string, quotes included.
[[nodiscard]] std::string Quote(std::string_view text);

}  // namespace Korvanta::Daily::BoardJson
