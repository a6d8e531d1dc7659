#pragma once
// An axis-aligned rectangle. In the UI, x grows to the right and y grows downwards from the
// top-left corner of the screen, in points or pixels as the caller says.

#include "engine/Math.h"

namespace Engine::Ui {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  [[nodiscard]] float xMax() const { return x + width; }
  [[nodiscard]] float yMax() const { return y + height; }
  [[nodiscard]] Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  [[nodiscard]] bool Contains(float px, float py) const { return px >= x && px < xMax() && py >= y && py < yMax(); }
  // True when the interiors meet; rectangles that only touch along an edge do not overlap.
  [[nodiscard]] bool Overlaps(const Rect& o) const {
    return x < o.xMax() && o.x < xMax() && y < o.yMax() && o.y < yMax();
  }
  [[nodiscard]] bool ContainsRect(const Rect& o, float slack = 0.01f) const {
    return o.x >= x - slack && o.y >= y - slack && o.xMax() <= xMax() + slack && o.yMax() <= yMax() + slack;
  }
  [[nodiscard]] Rect Scaled(float s) const { return {x * s, y * s, width * s, height * s}; }
  bool operator==(const Rect&) const = default;
};

}  // namespace Engine::Ui
