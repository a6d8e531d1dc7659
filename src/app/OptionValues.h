#pragma once
// The checks of the game's option values, shared by the command line and the page's address
// (which must not bring the command-line parser, and its iostreams, into the web module).

#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>
#include <system_error>

namespace Korvanta::App {

// Digits only (a leading '-' where negatives are allowed): no '+', spaces, hex or trailing junk.
// False leaves `out` as it was.
template <class T>
bool WholeNumber(std::string_view text, T lo, T hi, T& out) {
  T value{};
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc{} || end != text.data() + text.size() || value < lo || value > hi)
    return false;
  out = value;
  return true;
}

// A plain decimal from 0 to 1 ("nan", "inf" and hex floats are not skills).
bool Fraction(std::string_view text, float& out);

// --render-scale and ?render-scale=: "auto" (nullopt), or a plain decimal from 0.5 to 1. False
// leaves `out` as it was.
bool RenderScale(std::string_view text, std::optional<float>& out);

// --seed and ?seed=: a whole number from 0 to 2^64 - 1.
inline bool SeedFrom(std::string_view text, uint64_t& out) { return WholeNumber<uint64_t>(text, 0, UINT64_MAX, out); }

}  // namespace Korvanta::App
