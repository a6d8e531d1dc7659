#pragma once
// How a rig rolls about the tunnel axis towards its drag target, one physics step at a time. The
// controller's rig and the daily ghost's both roll through it, so that a ghost flown from a
// record keeps to the try's pose bit for bit.

#include <cmath>
#include <optional>

#include "engine/Math.h"

namespace Korvanta {

class RollFollow {
 public:
  // Fraction of the way to the target the rig turns every physics step.
  static constexpr float kFollow = 0.08f;
  static inline const Engine::Vec3 kTunnelAxis{0, 0, 1};

  // The roll about the tunnel axis from `from` to `to`, the shorter way: within -180..180.
  [[nodiscard]] static float ShorterRoll(const Engine::Quat& from, const Engine::Quat& to);

  // A drag of `degrees`, beyond the previous target, not beyond where the rig (at `now`) has got
  // to: the part of the last movement the rig has not turned yet is kept, so a drag rolls the
  // plane by the distance dragged whether it is made in a flick or slowly, in few frames or many.
  void Add(std::optional<Engine::Quat>& target, const Engine::Quat& now, float degrees);

  // One physics step of `rig` (anything with rotation() and SetRotation()) towards `target`.
  template <class Rig>
  void Turn(const Engine::Quat& target, Rig& rig) {
    FollowOutsideTarget(target, rig.rotation());
    if (std::abs(toGo_) <= 180) {
      rig.SetRotation(Engine::Math::Slerp(rig.rotation(), target, kFollow));
      toGo_ = ShorterRoll(rig.rotation(), target);
    } else {
      // More than half a turn to go: the shorter arc would turn the plane against the drag.
      const float turn = toGo_ * kFollow;
      rig.SetRotation(Engine::Math::AngleAxis(turn, kTunnelAxis) * rig.rotation());
      toGo_ -= turn;
    }
  }

  // Degrees the rig has still to roll to reach the target as this code last left it.
  [[nodiscard]] float toGo() const { return toGo_; }

 private:
  // A target set elsewhere (a revive levels the plane) is reached the shorter way.
  void FollowOutsideTarget(const Engine::Quat& target, const Engine::Quat& rig);

  float toGo_ = 0;
  Engine::Quat targetAsSet_ = Engine::Math::Identity();  // the target as this code left it
};

}  // namespace Korvanta
