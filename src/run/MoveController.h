#pragma once
// The drag handler on the touch zone: every drag start and drag movement raises the shared
// static `Move` event, which the controller listens to while it is enabled. The end of a drag
// raises nothing.

#include "core/Event.h"
#include "engine/Component.h"
#include "engine/ui/PointerEvents.h"

namespace Korvanta {

class MoveController : public Engine::Component,
                       public Engine::Ui::IBeginDragHandler,
                       public Engine::Ui::IDragHandler,
                       public Engine::Ui::IEndDragHandler {
 public:
  // Shared by all drag handlers and outliving scene loads; listeners must remove themselves.
  static Event Move;

  void OnBeginDrag(Engine::Ui::PointerEventData& data) override;
  void OnDrag(Engine::Ui::PointerEventData& data) override;
  void OnEndDrag(Engine::Ui::PointerEventData& data) override;
};

}  // namespace Korvanta
