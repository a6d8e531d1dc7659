#pragma once
// A pressable element: a click (press and release over it) raises onClick while the button is
// interactable and no canvas group above it forbids interaction. The button takes the press, so
// it becomes the selected element.

#include "core/Event.h"
#include "engine/Component.h"
#include "engine/ui/PointerEvents.h"

namespace Engine::Ui {

class Button : public Component, public IPointerClickHandler {
 public:
  Event onClick;
  bool interactable = true;

  // interactable, enabled, shown, and allowed by every canvas group above it.
  [[nodiscard]] bool IsInteractable() const;
  void OnPointerClick(PointerEventData& data) override;
};

}  // namespace Engine::Ui
