#pragma once
// Turns pointer presses, movements and releases into events on UI elements, and keeps the
// selected element. Backends (mouse, touch) and the autopilot queue pointer events in screen
// pixels on the world's Input; the world hands the queue once per frame, at the start of the
// per-frame phase (before any Update), to the scene's event system. Before a movement is
// dispatched its horizontal part, in device-independent points (Screen::pointerScale), is added
// to the input axis "Mouse X", so a drag handler reads the frame's movement while it runs.
//
// A press goes to the topmost element under the pointer that catches pointers; each event then
// goes to the nearest object, from that element up through its parents, that answers it. A
// release over the object that took the press is a click. A movement of more than dragThreshold
// points starts a drag on the nearest drag handler; a drag taken by another object than the
// press cancels the click. One pointer: a second finger is ignored by the backends.

#include <cstddef>
#include <vector>

#include "engine/Component.h"
#include "engine/Input.h"
#include "engine/ui/PointerEvents.h"

namespace Engine::Ui {

class EventSystem : public Component, public PointerReceiver {
 public:
  // The world's event system (the first one made in its scene), or null.
  [[nodiscard]] static EventSystem* Current(World& world);

  float dragThreshold = 3;  // points

  [[nodiscard]] GameObject* currentSelectedGameObject() const { return selected_.get(); }
  void SetSelectedGameObject(GameObject* go) { selected_ = go; }

  // Queues a press and release at the centre of a shown element on its world's input, as a
  // finger would tap it. False (and nothing queued) when the element is not shown on a canvas.
  // A cancelled pointer (Input::PointerCancel) ends the press and any drag where the pointer
  // last was, with no movement and no click.
  static bool PressCenterOf(GameObject* element);

  void ReceivePointerEvents(std::vector<PointerEvent>& events) override;
  [[nodiscard]] bool receivesPointer() const override { return isActiveAndEnabled(); }

  [[nodiscard]] bool pointerIsDown() const { return pressed_; }
  [[nodiscard]] bool isDragging() const { return data_.dragging; }

  void Awake() override;
  void OnDestroy() override;

 private:
  void Down(Vec2 p);
  void Move(Vec2 p);
  void Up(Vec2 p);
  void Cancel();

  Weak<GameObject> selected_;
  Weak<GameObject> press_;
  Weak<GameObject> drag_;
  PointerEventData data_;
  Vec2 last_{0, 0};
  // Sideways movement of the press before it became a drag: in earlier frames, and in the frame
  // `frame` (already in that frame's axis).
  struct HeldBack {
    float earlier = 0, thisFrame = 0;
    uint64_t frame = ~uint64_t{0};
  } heldBack_;
  bool pressed_ = false;
  bool eligibleForClick_ = false;
};

}  // namespace Engine::Ui
