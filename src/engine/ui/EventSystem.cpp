#include "engine/ui/EventSystem.h"

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiTree.h"

namespace Engine::Ui {

namespace {

template <class Handler>
Handler* HandlerOn(GameObject* go) {
  if (!go) return nullptr;
  for (auto& c : go->components())
    if (!c->isDestroyed() && c->isActiveAndEnabled())
      if (auto* h = dynamic_cast<Handler*>(c.get())) return h;
  return nullptr;
}

// The nearest object, from `go` up through its parents, with an enabled component answering Handler.
template <class Handler>
GameObject* HandlerObject(GameObject* go) {
  for (; go; go = go->parent())
    if (HandlerOn<Handler>(go)) return go;
  return nullptr;
}

}  // namespace

EventSystem* EventSystem::Current(World& world) { return dynamic_cast<EventSystem*>(world.input().pointerReceiver()); }

bool EventSystem::PressCenterOf(GameObject* element) {
  if (!IsShownElement(element)) return false;
  Vec2 c = element->GetComponent<RectTransform>()->pixelRect().center();
  Input& input = element->world().input();
  input.PointerDown(c.x, c.y);
  input.PointerUp(c.x, c.y);
  return true;
}

void EventSystem::Awake() {
  Input& input = world().input();
  if (!input.pointerReceiver()) input.SetPointerReceiver(this);
}

void EventSystem::OnDestroy() {
  Input& input = world().input();
  if (input.pointerReceiver() == this) input.SetPointerReceiver(nullptr);
}

void EventSystem::ReceivePointerEvents(std::vector<PointerEvent>& events) {
  using Kind = PointerEvent::Kind;
  for (size_t i = 0; i < events.size(); ++i) {
    const PointerEvent& e = events[i];
    switch (e.kind) {
      case Kind::Down:
        Down(e.position);
        break;
      case Kind::Move:
        // Movements queued in a row within one frame are one movement.
        if (i + 1 < events.size() && events[i + 1].kind == Kind::Move) continue;
        Move(e.position);
        break;
      case Kind::Up:
        Up(e.position);
        break;
      case Kind::Cancel:
        Cancel();
        break;
    }
    if (isDestroyed()) return;
  }
}

void EventSystem::Down(Vec2 p) {
  if (pressed_) Up(last_);
  data_ = PointerEventData{};
  data_.position = p;
  data_.pressPosition = p;
  last_ = p;
  heldBack_ = {};
  pressed_ = true;
  eligibleForClick_ = true;

  GameObject* hit = RaycastAt(world(), p.x, p.y);
  data_.pointerEnter = hit;
  if (auto* typing = world().input().textReceiver()) {
    typing->PointerPressedAt(hit);
    if (isDestroyed()) return;
  }
  // The press goes to the nearest object that answers presses or clicks.
  GameObject* pressObject = hit;
  while (pressObject && !HandlerOn<IPointerDownHandler>(pressObject) && !HandlerOn<IPointerClickHandler>(pressObject))
    pressObject = pressObject->parent();
  press_ = pressObject;
  drag_ = HandlerObject<IDragHandler>(hit);
  data_.pointerPress = press_.get();

  GameObject* button = HandlerObject<Button>(hit);
  SetSelectedGameObject(button);
  if (auto* h = HandlerOn<IPointerDownHandler>(pressObject)) h->OnPointerDown(data_);
}

void EventSystem::Move(Vec2 p) {
  // Movement in device-independent points, not canvas points: the canvases shrink when a banner
  // is up, and the same finger movement must steer the same.
  const float scale = Screen::Of(world()).pointerScale();
  Vec2 deltaPoints = (p - last_) / scale;
  last_ = p;
  data_.position = p;
  data_.delta = deltaPoints;
  world().input().AddPointerDelta(deltaPoints.x);
  if (!pressed_) return;

  GameObject* dragObject = drag_.get();
  if (!dragObject) return;
  if (!data_.dragging) {
    Input& input = world().input();
    if (glm::length((p - data_.pressPosition) / scale) < dragThreshold) {
      if (heldBack_.frame != input.frame()) {
        heldBack_.earlier += heldBack_.thisFrame;
        heldBack_.thisFrame = 0;
        heldBack_.frame = input.frame();
      }
      heldBack_.thisFrame += deltaPoints.x;
      return;
    }
    // A slow drag crosses the threshold over several frames, whose movement nobody took: hand it
    // on with this frame's, so the drag counts from the press however fast it was made.
    float earlier = heldBack_.earlier + (heldBack_.frame != input.frame() ? heldBack_.thisFrame : 0);
    heldBack_ = {};
    input.AddPointerDelta(earlier);
    data_.dragging = true;
    data_.pointerDrag = dragObject;
    if (dragObject != press_.get()) {
      // The drag takes over the press: the pressed object sees its release, and no click follows.
      if (auto* up = HandlerOn<IPointerUpHandler>(press_.get())) up->OnPointerUp(data_);
      eligibleForClick_ = false;
      press_ = nullptr;
      data_.pointerPress = nullptr;
    }
    if (auto* h = HandlerOn<IBeginDragHandler>(dragObject)) h->OnBeginDrag(data_);
  }
  if (auto* h = HandlerOn<IDragHandler>(drag_.get())) h->OnDrag(data_);
}

void EventSystem::Cancel() {
  if (!pressed_) return;
  eligibleForClick_ = false;
  Up(last_);
}

void EventSystem::Up(Vec2 p) {
  if (!pressed_) return;
  if (p != last_) Move(p);
  if (isDestroyed() || !pressed_) return;
  pressed_ = false;
  data_.position = p;
  GameObject* hit = RaycastAt(world(), p.x, p.y);
  data_.pointerEnter = hit;

  GameObject* pressObject = press_.get();
  if (auto* up = HandlerOn<IPointerUpHandler>(pressObject)) up->OnPointerUp(data_);
  pressObject = press_.get();
  if (eligibleForClick_ && pressObject && HandlerObject<IPointerClickHandler>(hit) == pressObject)
    if (auto* click = HandlerOn<IPointerClickHandler>(pressObject)) click->OnPointerClick(data_);
  if (data_.dragging)
    if (auto* end = HandlerOn<IEndDragHandler>(drag_.get())) end->OnEndDrag(data_);
  data_.dragging = false;
  press_ = nullptr;
  drag_ = nullptr;
  eligibleForClick_ = false;
}

}  // namespace Engine::Ui
