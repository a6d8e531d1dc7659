#include "run/DailyGhost.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Text.h"
#include "run/KRVGameController.h"

namespace Korvanta {

void DailyGhost::Fly(Daily::DailyRecord record, float moveSpeed, float targetSpeed, float offsetToTargetSpeed) {
  record_ = std::make_unique<Daily::DailyRecord>(std::move(record));
  flight_ = std::make_unique<Daily::GhostFlight>(*record_, moveSpeed, targetSpeed, offsetToTargetSpeed);
  ShowGap();
}

void DailyGhost::FixedUpdate() {
  if (!flight_ || !controller || !controller->daily || !controller->daily->running()) return;
  if (!flight_->Step(world().deltaTime())) {
    if (plane && plane->activeSelf()) plane->SetActive(false);  // its try ended here
  } else {
    const Engine::Vec3 at = flight_->position() + flight_->rotation() * seat;
    transform().SetPosition(at - Engine::Vec3(0, 0, zBehind));
    transform().SetRotation(flight_->rotation());
  }
  ShowGap();
}

void DailyGhost::ShowGap() {
  if (!scoreGap || !record_) return;
  const int mine = controller && controller->daily ? controller->daily->score() : 0;
  const int gap = mine - static_cast<int>(record_->score);
  if (gap == shownGap_) return;
  shownGap_ = gap;
  const std::string whom = rival.empty() ? std::string("the best") : rival;
  if (gap < 0)
    scoreGap->text = std::to_string(-gap) + " behind " + whom;
  else if (gap == 0)
    scoreGap->text = "level with " + whom;
  else
    scoreGap->text = std::to_string(gap) + " ahead of " + whom;
}

}  // namespace Korvanta
