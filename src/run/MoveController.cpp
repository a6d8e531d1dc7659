#include "run/MoveController.h"

namespace Korvanta {

Event MoveController::Move;

void MoveController::OnBeginDrag() { Move.Invoke(); }
void MoveController::OnDrag() { Move.Invoke(); }
void MoveController::OnEndDrag() {}

}  // namespace Korvanta
