#include "run/daily/GhostFlight.h"

#include <algorithm>
#include <cmath>

#include "engine/StableMath.h"

namespace Korvanta::Daily {

namespace {
// As the controller's (KRVGameController.cpp).
constexpr float kRollFollow = 0.08f;
const Engine::Vec3 kTunnelAxis{0, 0, 1};

float ShorterRoll(const Engine::Quat& from, const Engine::Quat& to) {
  const Engine::Quat gap = to * glm::inverse(from);
  float degrees = 2 * Engine::Math::Atan2(gap.z, gap.w) * Engine::Math::Rad2Deg;
  degrees = std::fmod(degrees + 540.0f, 360.0f) - 180;
  return degrees;
}
}  // namespace

GhostFlight::GhostFlight(const DailyRecord& record, float moveSpeed, float targetSpeed, float offsetToTargetSpeed)
    : record_(&record), moveSpeed_(moveSpeed), targetSpeed_(targetSpeed), offsetToTargetSpeed_(offsetToTargetSpeed) {}

// The rig is a root object: its world rotation is its own, normalised when set.
void GhostFlight::SetRotation(const Engine::Quat& q) { rotation_ = glm::normalize(q); }

bool GhostFlight::Step(float dt) {
  if (finished()) return false;
  const float roll = static_cast<float>(record_->inputs[step_]) * kRollUnit;
  ++step_;
  if (roll != 0) ApplyRoll(roll);
  if (target_) Turn();
  moveSpeed_ = moveSpeed_ + (targetSpeed_ - moveSpeed_) * std::min(1.0f, dt * offsetToTargetSpeed_);
  position_ = position_ + rotation_ * Engine::Vec3(0, 0, dt * moveSpeed_);
  return true;
}

void GhostFlight::ApplyRoll(float degrees) {
  if (!target_) {
    target_ = rotation_;
    targetAsSet_ = rotation_;
    rollToGo_ = 0;
  }
  FollowOutsideTarget();
  target_ = Engine::Math::AngleAxis(degrees, kTunnelAxis) * *target_;
  targetAsSet_ = *target_;
  rollToGo_ += degrees;
}

void GhostFlight::FollowOutsideTarget() {
  if (*target_ == targetAsSet_) return;
  targetAsSet_ = *target_;
  rollToGo_ = ShorterRoll(rotation_, *target_);
}

void GhostFlight::Turn() {
  FollowOutsideTarget();
  if (std::abs(rollToGo_) <= 180) {
    SetRotation(Engine::Math::Slerp(rotation_, *target_, kRollFollow));
    rollToGo_ = ShorterRoll(rotation_, *target_);
  } else {
    const float turn = rollToGo_ * kRollFollow;
    SetRotation(Engine::Math::AngleAxis(turn, kTunnelAxis) * rotation_);
    rollToGo_ -= turn;
  }
}

}  // namespace Korvanta::Daily
