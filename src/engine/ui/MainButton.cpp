#include "engine/ui/MainButton.h"

#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTree.h"

namespace Engine::Ui {

namespace {

bool Reachable(const World& world, GameObject* button) {
  auto* rt = button->GetComponent<RectTransform>();
  if (!rt) return false;
  Vec2 c = rt->pixelRect().center();
  for (GameObject* hit = RaycastAt(world, c.x, c.y); hit; hit = hit->parent())
    if (hit == button) return true;
  return false;
}

}  // namespace

GameObject* FindMainButton(const World& world) {
  GameObject* best = nullptr;
  int bestRank = 0;
  for (const ElementVisit& v : VisitShownElements(world)) {  // back to front
    auto* m = v.object->GetComponent<MainButton>();
    if (!m || !m->enabled() || (best && m->rank > bestRank)) continue;
    auto* b = v.object->GetComponent<Button>();
    if (!b || !b->IsInteractable() || !v.groupInteractable || !Reachable(world, v.object)) continue;
    best = v.object;
    bestRank = m->rank;
  }
  return best;
}

bool PressMainButton(const World& world) {
  GameObject* b = FindMainButton(world);
  return b && EventSystem::PressCenterOf(b);
}

}  // namespace Engine::Ui
