#include "run/MoveController.h"

namespace Korvanta {

Engine::PerWorld<Event> MoveController::Move;

void MoveController::OnBeginDrag(Engine::Ui::PointerEventData&) { Move(world()).Invoke(); }
void MoveController::OnDrag(Engine::Ui::PointerEventData&) { Move(world()).Invoke(); }
void MoveController::OnEndDrag(Engine::Ui::PointerEventData&) {}

}  // namespace Korvanta
