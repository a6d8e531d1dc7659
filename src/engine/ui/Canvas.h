#pragma once
// The root of a tree of UI elements drawn over the 3D scene, covering the whole screen (see
// Screen for the points it is laid out in). Canvases are drawn in ascending sortingOrder, then
// in the order they were made; within a canvas, children are drawn after (over) their parent
// and later siblings over earlier ones. Pointers hit the element drawn last first.
// A canvas lays out above the band Screen keeps clear at the bottom, unless it draws what
// covers that band (the advertisements' own canvas).

#include "engine/Component.h"
#include "engine/ui/Rect.h"

namespace Engine::Ui {

class Canvas : public Component {
 public:
  int sortingOrder = 0;
  bool coversBottomBand = false;

  // The area its elements lay out in, in points.
  [[nodiscard]] Rect area() const;

  // Canvases that are not inside another canvas, in drawing order (active ones only).
  [[nodiscard]] static std::vector<Canvas*> RootCanvases(const World& world);
};

}  // namespace Engine::Ui
