#pragma once
// Opacity and interaction for a whole subtree: the alphas of nested groups multiply, and a
// group that is not interactable (or does not block raycasts) makes every element under it so.

#include "engine/Component.h"

namespace Engine::Ui {

class CanvasGroup : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;

  // The combined effect of every group on this object and its parents.
  [[nodiscard]] static float EffectiveAlpha(const GameObject* go);
  [[nodiscard]] static bool AllowsInteraction(const GameObject* go);
  [[nodiscard]] static bool AllowsRaycasts(const GameObject* go);
};

}  // namespace Engine::Ui
