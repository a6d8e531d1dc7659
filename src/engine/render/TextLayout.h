#pragma once
// Lays text out in a box: lines split at line breaks and, when wrapping, at spaces; aligned
// horizontally and vertically; optionally shrunk so that the widest line (a word too long to
// wrap) fits the box's width.

#include <string_view>
#include <vector>

#include "engine/render/Font.h"

namespace Engine::Gfx {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

struct TextStyle {
  float size = 1;  // line box height (ascent - descent) in the caller's units
  bool bold = false;
  HAlign horizontal = HAlign::Center;
  VAlign vertical = VAlign::Middle;
  bool wrap = false;
  bool shrinkToFit = false;
  float lineSpacing = 1;
};

struct GlyphQuad {
  float x0, y0, x1, y1;  // y down, from the box's top-left corner
  float u0, v0, u1, v1;
};

struct TextBlock {
  std::vector<GlyphQuad> quads;
  float width = 0, height = 0;  // of the laid-out text
  float size = 0;               // the size used (smaller than asked when shrunk)
  float edge = 0.5f;            // distance-field threshold of the weight
};

// A box size of 0 means unbounded along that axis (the text is placed around the origin by its
// alignment).
void LayoutText(Font& font, std::string_view text, const TextStyle& style, float boxWidth, float boxHeight,
                TextBlock& out);
// The width LayoutText gives the text unbounded, from the advances alone: no glyph is made.
float MeasureText(Font& font, std::string_view text, const TextStyle& style);

}  // namespace Engine::Gfx
