#include "platform/ui/EventSystem.h"

#include <memory>

#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiTree.h"

namespace Engine::Ui {

namespace {

Weak<EventSystem> currentSystem;
// One frame hook per world: it lives in the world's hook list and dies with it, which expires
// this token, so a later world at the same address gets its own hook.
std::weak_ptr<int> hookToken;
World* hookedWorld = nullptr;

template <class Handler>
Handler* HandlerOn(GameObject* go) {
  if (!go) return nullptr;
  for (auto& c : go->components())
    if (!c->IsDestroyed() && c->isActiveAndEnabled())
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

std::vector<EventSystem::Queued>& EventSystem::Queue() {
  static std::vector<Queued> queue;
  return queue;
}

EventSystem* EventSystem::current() { return currentSystem.get(); }

void EventSystem::PointerDown(float x, float y) { Queue().push_back({Kind::Down, {x, y}}); }
void EventSystem::PointerMove(float x, float y) { Queue().push_back({Kind::Move, {x, y}}); }
void EventSystem::PointerUp(float x, float y) { Queue().push_back({Kind::Up, {x, y}}); }
void EventSystem::PointerCancel() { Queue().push_back({Kind::Cancel, {0, 0}}); }
size_t EventSystem::PendingPointerEvents() { return Queue().size(); }
void EventSystem::ClearPendingPointerEvents() { Queue().clear(); }

bool EventSystem::PressCenterOf(GameObject* element) {
  if (!IsShownElement(element)) return false;
  Vec2 c = element->GetComponent<RectTransform>()->pixelRect().center();
  PointerDown(c.x, c.y);
  PointerUp(c.x, c.y);
  return true;
}

void EventSystem::Awake() {
  if (!currentSystem) currentSystem = this;
  World& w = world();
  if (hookToken.expired() || hookedWorld != &w) {
    auto token = std::make_shared<int>(0);
    hookToken = token;
    hookedWorld = &w;
    Queue().clear();  // nothing queued for another world reaches this one
    w.preUpdate.push_back([token] {
      auto* es = EventSystem::current();
      if (es && es->isActiveAndEnabled())
        es->ProcessPointerEvents();
      else
        ClearPendingPointerEvents();
    });
  }
}

void EventSystem::OnDestroy() {
  if (currentSystem.get() == this) currentSystem = Weak<EventSystem>();
}

void EventSystem::ProcessPointerEvents() {
  std::vector<Queued> events;
  events.swap(Queue());
  for (size_t i = 0; i < events.size(); ++i) {
    const Queued& e = events[i];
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
    if (IsDestroyed()) return;
  }
}

void EventSystem::Down(Vec2 p) {
  if (pressed_) Up(last_);
  data_ = PointerEventData{};
  data_.position = p;
  data_.pressPosition = p;
  last_ = p;
  pressed_ = true;
  eligibleForClick_ = true;

  GameObject* hit = RaycastAt(world(), p.x, p.y);
  data_.pointerEnter = hit;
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
  const float scale = Screen::scale();
  Vec2 deltaPoints = (p - last_) / scale;
  last_ = p;
  data_.position = p;
  data_.delta = deltaPoints;
  world().input().AddPointerDelta(deltaPoints.x);
  if (!pressed_) return;

  GameObject* dragObject = drag_.get();
  if (!dragObject) return;
  if (!data_.dragging) {
    if (glm::length((p - data_.pressPosition) / scale) < dragThreshold) return;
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
  if (IsDestroyed() || !pressed_) return;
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
