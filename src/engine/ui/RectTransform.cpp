#include "engine/ui/RectTransform.h"

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Screen.h"

namespace Engine::Ui {

RectTransform& RectTransform::Stretch(float left, float top, float right, float bottom) {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  pivot = {0.5f, 0.5f};
  anchoredPosition = {(left - right) * 0.5f, (top - bottom) * 0.5f};
  sizeDelta = {-(left + right), -(top + bottom)};
  return *this;
}

Rect RectTransform::RectIn(const Rect& parent) const {
  Vec2 lo{parent.x + anchorMin.x * parent.width, parent.y + anchorMin.y * parent.height};
  Vec2 hi{parent.x + anchorMax.x * parent.width, parent.y + anchorMax.y * parent.height};
  Vec2 size = (hi - lo) + sizeDelta;
  Vec2 pivotPos = lo + (hi - lo) * pivot + anchoredPosition;
  const Vec3& s = gameObject()->transform().localScale();
  size.x *= s.x;
  size.y *= s.y;
  Vec2 min = pivotPos - size * pivot;
  return {min.x, min.y, size.x, size.y};
}

Rect RectTransform::rect() const {
  const Screen& device = Screen::Of(world());
  const Rect screen{0, 0, device.widthPoints(), device.heightPoints()};
  const GameObject* go = gameObject();
  if (auto* c = go->GetComponent<Canvas>()) return c->area();
  for (GameObject* p = go->parent(); p; p = p->parent())
    if (auto* prt = p->GetComponent<RectTransform>()) return RectIn(prt->rect());
  return RectIn(screen);
}

Rect RectTransform::pixelRect() const { return rect().Scaled(Screen::Of(world()).scale()); }

Canvas* RectTransform::canvas() const {
  for (GameObject* p = gameObject(); p; p = p->parent())
    if (auto* c = p->GetComponent<Canvas>()) return c;
  return nullptr;
}

}  // namespace Engine::Ui
