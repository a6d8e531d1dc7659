#include "run/daily/GhostFlight.h"

#include <algorithm>

namespace Korvanta::Daily {

GhostFlight::GhostFlight(const DailyRecord& record, float moveSpeed, float targetSpeed, float offsetToTargetSpeed)
    : record_(&record), moveSpeed_(moveSpeed), targetSpeed_(targetSpeed), offsetToTargetSpeed_(offsetToTargetSpeed) {}

// The rig is a root object: its world rotation is its own, normalised when set.
void GhostFlight::SetRotation(const Engine::Quat& q) { rotation_ = glm::normalize(q); }

bool GhostFlight::Step(float dt) {
  if (finished()) return false;
  const float roll = static_cast<float>(record_->inputs[step_]) * kRollUnit;
  ++step_;
  if (roll != 0) roll_.Add(target_, rotation_, roll);
  if (target_) roll_.Turn(*target_, *this);
  moveSpeed_ = moveSpeed_ + (targetSpeed_ - moveSpeed_) * std::min(1.0f, dt * offsetToTargetSpeed_);
  position_ = position_ + rotation_ * Engine::Vec3(0, 0, dt * moveSpeed_);
  return true;
}

}  // namespace Korvanta::Daily
