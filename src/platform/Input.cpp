#include "platform/Input.h"

namespace Engine {

float Input::GetAxis(std::string_view name) const {
  if (name == "Mouse X") return frameDx_ * sensitivity_;
  return 0;
}

}  // namespace Engine
