#include "engine/render/TextLayout.h"

#include <algorithm>

namespace Engine::Gfx {

namespace {

struct Line {
  std::vector<uint32_t> cps;
  float width = 0;  // at size 1
};

float Advance(Font& font, const std::vector<uint32_t>& cps, size_t from, size_t to, bool bold) {
  float w = 0;
  for (size_t i = from; i < to; ++i) {
    w += font.Advance(cps[i], bold);
    if (i + 1 < to) w += font.Kerning(cps[i], cps[i + 1], bold);
  }
  return w;
}

void Split(Font& font, std::string_view text, bool bold, float wrapWidth, std::vector<Line>& lines) {
  std::vector<uint32_t> para;
  auto flush = [&] {
    if (wrapWidth <= 0) {
      lines.push_back({para, Advance(font, para, 0, para.size(), bold)});
      para.clear();
      return;
    }
    size_t start = 0;
    while (true) {
      size_t end = para.size(), lastSpace = std::string_view::npos;
      float w = 0;
      for (size_t i = start; i < para.size(); ++i) {
        if (para[i] == ' ') lastSpace = i;
        w += font.Advance(para[i], bold);
        if (w > wrapWidth && i > start) {
          if (lastSpace != std::string_view::npos && lastSpace > start) {
            end = lastSpace;
          } else {  // one word wider than the box stays whole (and the box shrinks the text)
            end = i;
            while (end < para.size() && para[end] != ' ') ++end;
          }
          break;
        }
      }
      lines.push_back({{para.begin() + static_cast<long>(start), para.begin() + static_cast<long>(end)},
                       Advance(font, para, start, end, bold)});
      if (end >= para.size()) break;
      start = para[end] == ' ' ? end + 1 : end;
    }
    para.clear();
  };
  for (size_t i = 0; i < text.size();) {
    uint32_t cp = NextCodepoint(text, i);
    if (cp == '\r') continue;
    if (cp == '\n') {
      flush();
      continue;
    }
    para.push_back(cp);
  }
  flush();
}

}  // namespace

void LayoutText(Font& font, std::string_view text, const TextStyle& style, float boxW, float boxH, TextBlock& out) {
  out.quads.clear();
  out.width = out.height = 0;
  out.size = style.size;
  out.edge = font.Edge(style.bold);
  if (!font.loaded() || text.empty() || style.size <= 0) return;
  float size = style.size;
  std::vector<Line> lines;
  Split(font, text, style.bold, style.wrap && boxW > 0 ? boxW / size : 0, lines);
  float widest = 0;
  for (auto& l : lines) widest = std::max(widest, l.width);
  float lineH = font.lineHeight() * style.lineSpacing;
  if (style.shrinkToFit && boxW > 0 && widest * size > boxW) size = boxW / widest;
  out.size = size;
  out.width = widest * size;
  out.height = (static_cast<float>(lines.size() - 1) * lineH + 1) * size;
  float top = 0;
  if (style.vertical == VAlign::Middle) top = (boxH - out.height) * 0.5f;
  if (style.vertical == VAlign::Bottom) top = boxH - out.height;
  for (size_t li = 0; li < lines.size(); ++li) {
    const Line& line = lines[li];
    float x = 0;
    if (style.horizontal == HAlign::Center) x = (boxW - line.width * size) * 0.5f;
    if (style.horizontal == HAlign::Right) x = boxW - line.width * size;
    float baseline = top + (static_cast<float>(li) * lineH + font.ascent()) * size;
    for (size_t i = 0; i < line.cps.size(); ++i) {
      const Font::Glyph& g = font.Get(line.cps[i], style.bold);
      if (g.visible)
        out.quads.push_back(
            {x + g.x0 * size, baseline - g.y1 * size, x + g.x1 * size, baseline - g.y0 * size, g.u0, g.v0, g.u1, g.v1});
      x += g.advance * size;
      if (i + 1 < line.cps.size()) x += font.Kerning(line.cps[i], line.cps[i + 1], style.bold) * size;
    }
  }
}

float MeasureText(Font& font, std::string_view text, const TextStyle& style) {
  if (!font.loaded() || text.empty() || style.size <= 0) return 0;
  std::vector<Line> lines;
  Split(font, text, style.bold, 0, lines);
  float widest = 0;
  for (auto& l : lines) widest = std::max(widest, l.width);
  return widest * style.size;
}

}  // namespace Engine::Gfx
