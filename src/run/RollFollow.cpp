#include "run/RollFollow.h"

#include "engine/StableMath.h"

namespace Korvanta {

float RollFollow::ShorterRoll(const Engine::Quat& from, const Engine::Quat& to) {
  const Engine::Quat gap = to * glm::inverse(from);
  float degrees = 2 * Engine::Math::Atan2(gap.z, gap.w) * Engine::Math::Rad2Deg;
  degrees = std::fmod(degrees + 540.0f, 360.0f) - 180;
  return degrees;
}

void RollFollow::Add(std::optional<Engine::Quat>& target, const Engine::Quat& now, float degrees) {
  if (!target) {
    target = now;
    targetAsSet_ = now;
    toGo_ = 0;
  }
  FollowOutsideTarget(*target, now);
  target = Engine::Math::AngleAxis(degrees, kTunnelAxis) * *target;
  targetAsSet_ = *target;
  toGo_ += degrees;
}

void RollFollow::FollowOutsideTarget(const Engine::Quat& target, const Engine::Quat& rig) {
  if (target == targetAsSet_) return;
  targetAsSet_ = target;
  toGo_ = ShorterRoll(rig, target);
}

}  // namespace Korvanta
