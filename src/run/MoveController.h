#pragma once
// The drag handler on the touch zone: every drag start and drag movement raises the shared
// static `Move` event, which the controller listens to while it is enabled. The end of a drag
// raises nothing.

#include "core/Event.h"
#include "engine/Component.h"
#include "engine/PerWorld.h"
#include "engine/ui/PointerEvents.h"

namespace Korvanta {

class MoveController : public Engine::Component,
                       public Engine::Ui::IBeginDragHandler,
                       public Engine::Ui::IDragHandler,
                       public Engine::Ui::IEndDragHandler {
 public:
  // Shared by all drag handlers of a world and outliving scene loads; listeners must remove
  // themselves. Static in the game's design; each world has its own: Move(world()).
  static Engine::PerWorld<Event> Move;

  void OnBeginDrag(Engine::Ui::PointerEventData& data) override;
  void OnDrag(Engine::Ui::PointerEventData& data) override;
  void OnEndDrag(Engine::Ui::PointerEventData& data) override;
};

}  // namespace Korvanta
