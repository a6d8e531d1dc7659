/*
 * Forwards drag callbacks to one static event without passing the pointer data on.
 */
#include "run/MoveController.h"

namespace Korvanta {

Event MoveController::Move;

void MoveController::OnBeginDrag(Engine::Ui::PointerEventData&) { Move.Invoke(); }
void MoveController::OnDrag(Engine::Ui::PointerEventData&) { Move.Invoke(); }
void MoveController::OnEndDrag(Engine::Ui::PointerEventData&) {}

}  // namespace Korvanta
