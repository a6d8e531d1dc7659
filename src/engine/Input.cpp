#include "engine/Input.h"

namespace Engine {

float Input::GetAxis(std::string_view name) const {
  if (name == "Mouse X") return (inStep_ ? lastFrameDx_ : frameDx_) * sensitivity_;
  return 0;
}

void Input::DispatchPointerEvents() {
  if (!receiver_ || !receiver_->receivesPointer()) {
    queue_.clear();
    return;
  }
  std::vector<PointerEvent> events;
  events.swap(queue_);
  receiver_->ReceivePointerEvents(events);
}

}  // namespace Engine
