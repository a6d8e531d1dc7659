#include "engine/ui/Text.h"

#include <algorithm>

#include "engine/PerWorld.h"

namespace Engine::Ui {

size_t Text::GlyphCount(const std::string& text) {
  size_t n = 0;
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

namespace {
const PerWorld<std::weak_ptr<const Text::Measure>> measures;
}  // namespace

void Text::UseMeasure(World& world, std::weak_ptr<const Measure> measure) { measures(world) = std::move(measure); }

float Text::MeasureIn(const World& world, const std::string& text, float fontSize, bool bold) {
  if (auto lent = measures(world).lock(); lent && *lent) return (*lent)(text, fontSize, bold);
  return Estimate(text, fontSize, bold);
}

float Text::Estimate(const std::string& text, float fontSize, bool bold) {
  size_t longest = 0, start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    longest = std::max(longest, GlyphCount(text.substr(start, end - start)));
    start = end + 1;
  }
  return static_cast<float>(longest) * fontSize * (bold ? 0.66f : 0.6f);
}

float Text::PreferredWidth() const { return MeasureIn(world(), text, fontSize, bold); }

}  // namespace Engine::Ui
