#include "app/OptionValues.h"

#include <cmath>

#include "core/Numbers.h"

namespace Korvanta::App {

bool Fraction(std::string_view text, float& out) {
  for (char c : text)
    if (!((c >= '0' && c <= '9') || c == '.')) return false;
  if (text.empty() || text.size() > 32 || text.find_first_of("0123456789") == std::string_view::npos) return false;
  // The game's own parser rather than strtod, which would add 10 KB to the web module.
  const auto value = Engine::Numbers::TryParseFloat(text);
  if (!value || !std::isfinite(*value) || *value < 0 || *value > 1) return false;
  out = static_cast<float>(*value);
  return true;
}

bool RenderScale(std::string_view text, std::optional<float>& out) {
  if (text == "auto") {
    out.reset();
    return true;
  }
  float value = 0;
  // The scene drawn at less than half the size is too coarse to fly by.
  if (!Fraction(text, value) || value < 0.5f) return false;
  out = value;
  return true;
}

}  // namespace Korvanta::App
