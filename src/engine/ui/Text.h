#pragma once
// A line (or a few lines) of text in its element's rectangle. The font size is in canvas points;
// the renderer multiplies it by Screen::scale(). Texts do not catch pointers unless asked, so a
// label never steals a press from the button under it.

#include <functional>
#include <memory>
#include <string>

#include "engine/ui/Graphic.h"

namespace Engine::Ui {

enum class TextAlign {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

class Text : public Graphic {
 public:
  Text() { raycastTarget = false; }

  std::string text;
  float fontSize = 18;  // points
  TextAlign alignment = TextAlign::MiddleCenter;
  bool bold = false;
  // A dark rim around the glyphs, a little heavier below, so that light text reads on a pale
  // backdrop; none while its alpha is 0.
  Color outline{0, 0, 0, 0};

  // Width of the longest line of `text` at `fontSize`, in points.
  using Measure = std::function<float(const std::string& text, float fontSize, bool bold)>;
  // A renderer with real font metrics lends its measure to the world it draws; the world holds it
  // only weakly, so a renderer that goes first leaves the estimate behind, never a dangling one.
  // Each world has its own, so worlds laid out on threads of their own never share a measure.
  static void UseMeasure(World& world, std::weak_ptr<const Measure> measure);
  // The world's measure, or the estimate of DejaVu Sans (about 0.6 em per glyph) when none is lent.
  [[nodiscard]] static float MeasureIn(const World& world, const std::string& text, float fontSize, bool bold);
  [[nodiscard]] static float Estimate(const std::string& text, float fontSize, bool bold);
  [[nodiscard]] float PreferredWidth() const;
  // Code points in a UTF-8 string.
  [[nodiscard]] static size_t GlyphCount(const std::string& text);
};

}  // namespace Engine::Ui
