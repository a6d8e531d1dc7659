#include "engine/ui/CanvasGroup.h"

#include <algorithm>

#include "engine/GameObject.h"

namespace Engine::Ui {

float CanvasGroup::EffectiveAlpha(const GameObject* go) {
  float a = 1;
  for (; go; go = go->parent())
    for (auto* g : go->GetComponents<CanvasGroup>())
      if (g->enabled()) a *= std::clamp(g->alpha, 0.0f, 1.0f);
  return a;
}

bool CanvasGroup::AllowsInteraction(const GameObject* go) {
  for (; go; go = go->parent())
    for (auto* g : go->GetComponents<CanvasGroup>())
      if (g->enabled() && !g->interactable) return false;
  return true;
}

bool CanvasGroup::AllowsRaycasts(const GameObject* go) {
  for (; go; go = go->parent())
    for (auto* g : go->GetComponents<CanvasGroup>())
      if (g->enabled() && !g->blocksRaycasts) return false;
  return true;
}

}  // namespace Engine::Ui
