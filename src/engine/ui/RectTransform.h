#pragma once
// Where a UI element sits: anchors inside its parent's rectangle, a pivot, an offset and a size
// difference, as in the common UI toolkits. All in canvas points, with (0, 0) the parent's
// top-left corner and (1, 1) its bottom-right corner; a positive anchoredPosition.y moves the
// element down. The object's transform localScale (x, y) scales the element about its pivot,
// which is what animation clips use for pops and slides.
//
//   anchorMin == anchorMax: a fixed-size element of sizeDelta, its pivot placed at the anchor
//   point plus anchoredPosition.
//   anchorMin != anchorMax: the element stretches with the parent; sizeDelta is added to the
//   anchored span (negative values inset it).

#include "engine/Component.h"
#include "engine/ui/Rect.h"

namespace Engine::Ui {

class Canvas;

class RectTransform : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0, 0};
  Vec2 sizeDelta{100, 100};

  // Chainable set-up for layouts.
  RectTransform& Anchors(Vec2 min, Vec2 max) {
    anchorMin = min;
    anchorMax = max;
    return *this;
  }
  RectTransform& Anchor(Vec2 point) { return Anchors(point, point); }
  RectTransform& Pivot(Vec2 p) {
    pivot = p;
    return *this;
  }
  RectTransform& Position(Vec2 p) {
    anchoredPosition = p;
    return *this;
  }
  RectTransform& Size(Vec2 s) {
    sizeDelta = s;
    return *this;
  }
  // Fills the parent, inset by the given margins (left, top, right, bottom).
  RectTransform& Stretch(float left = 0, float top = 0, float right = 0, float bottom = 0);

  // The rectangle in canvas points from the screen's top-left corner. A canvas root is the
  // whole screen; an element outside any canvas is laid out as if on one.
  [[nodiscard]] Rect rect() const;
  // The same in screen pixels (what the renderer draws and pointers hit).
  [[nodiscard]] Rect pixelRect() const;
  // The rectangle of this element inside the given parent rectangle.
  [[nodiscard]] Rect RectIn(const Rect& parentRect) const;

  // The canvas this element belongs to: the nearest Canvas on this object or a parent.
  [[nodiscard]] Canvas* canvas() const;
};

}  // namespace Engine::Ui
