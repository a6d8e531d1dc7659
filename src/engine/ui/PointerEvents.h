#pragma once
// Pointer events and the handler interfaces that components implement to receive them. A
// component derives from Component and from the interfaces it answers, e.g.
//   class MoveController : public Engine::Component, public Engine::Ui::IBeginDragHandler,
//                          public Engine::Ui::IDragHandler, public Engine::Ui::IEndDragHandler
// The event system sends each event to the first object, from the element under the pointer
// upwards through its parents, that has a component answering it.

#include "engine/Math.h"

namespace Engine {
class GameObject;
}

namespace Engine::Ui {

struct PointerEventData {
  Vec2 position{0, 0};                 // pixels from the screen's top-left corner
  Vec2 pressPosition{0, 0};            // where the press began, pixels
  Vec2 delta{0, 0};                    // movement since the last event, canvas points
  GameObject* pointerEnter = nullptr;  // the element hit now
  GameObject* pointerPress = nullptr;  // the object that took the press
  GameObject* pointerDrag = nullptr;   // the object that takes the drag
  bool dragging = false;
};

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& data) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& data) = 0;
};
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& data) = 0;
};
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& data) = 0;
};
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& data) = 0;
};
class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& data) = 0;
};

}  // namespace Engine::Ui
