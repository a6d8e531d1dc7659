#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Screen.h"

namespace Engine::Ui {

namespace {
void Collect(GameObject* go, std::vector<Canvas*>& out) {
  if (!go->activeInHierarchy() || go->isDestroyed()) return;
  if (auto* c = go->GetComponent<Canvas>(); c && c->enabled()) {
    out.push_back(c);
    return;  // nested canvases are drawn as part of this one
  }
  for (auto* ch : go->children()) Collect(ch, out);
}
}  // namespace

Rect Canvas::area() const {
  const Screen& screen = Screen::Of(world());
  const float band = coversBottomBand ? 0.0f : screen.bottomBand();
  return {0, 0, screen.widthPoints(), screen.heightPoints() - band};
}

std::vector<Canvas*> Canvas::RootCanvases(const World& world) {
  std::vector<Canvas*> out;
  for (auto* r : world.roots()) Collect(r, out);
  std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return out;
}

}  // namespace Engine::Ui
