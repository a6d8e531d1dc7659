#pragma once
// The ghost's rig: the flight and roll of the controller's rig, driven by a record's inputs, one
// per physics step. It collides with nothing and changes nothing of the run; the same arithmetic
// as KRVGameController::FixedUpdate, the roll through the same RollFollow (a test holds its last
// pose to the replay's, bit for bit).

#include <cstdint>
#include <optional>

#include "engine/Math.h"
#include "run/RollFollow.h"
#include "run/daily/DailyRecord.h"

namespace Korvanta::Daily {

class GhostFlight {
 public:
  // `moveSpeed` the rig's speed at the start of the try; target speed and its approach as the
  // controller's.
  GhostFlight(const DailyRecord& record, float moveSpeed, float targetSpeed, float offsetToTargetSpeed);

  // One physics step of `dt`; false (and nothing moves) once every recorded step is flown.
  bool Step(float dt);

  [[nodiscard]] const Engine::Vec3& position() const { return position_; }
  [[nodiscard]] const Engine::Quat& rotation() const { return rotation_; }
  [[nodiscard]] uint32_t steps() const { return step_; }
  [[nodiscard]] bool finished() const { return step_ >= record_->inputs.size(); }
  [[nodiscard]] const DailyRecord& record() const { return *record_; }

 private:
  friend class Korvanta::RollFollow;  // turns the rig through SetRotation
  void SetRotation(const Engine::Quat& q);

  const DailyRecord* record_;
  float moveSpeed_, targetSpeed_, offsetToTargetSpeed_;
  Engine::Vec3 position_{0, 0, 0};
  Engine::Quat rotation_ = Engine::Math::Identity();
  std::optional<Engine::Quat> target_;
  RollFollow roll_;
  uint32_t step_ = 0;
};

}  // namespace Korvanta::Daily
