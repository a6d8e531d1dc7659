#include "run/RollHint.h"

#include <cmath>

#include "core/Settings.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "run/GameTags.h"
#include "run/KRVPlayer.h"
#include "run/MoveController.h"
#include "stored/StoredKeys.h"

namespace Korvanta {

bool RollHint::PlayerHasRolled(const Engine::World& world) {
  return StoredKeys::IsOn(world.settings(), StoredKeys::kHasRolled);
}

void RollHint::OnEnable() {
  if (PlayerHasRolled(world())) {
    gameObject()->SetActive(false);
    return;
  }
  t_ = 0;
  MoveController::Move(world()).AddListener(this, &RollHint::Rolled);
}

void RollHint::OnDisable() { MoveController::Move(world()).RemoveListener(this, &RollHint::Rolled); }
void RollHint::OnDestroy() { MoveController::Move(world()).RemoveListener(this, &RollHint::Rolled); }

void RollHint::Update() {
  // Out of sight from the crash on, so that the moment shows what was hit; back for a revived
  // run, which still has the roll to learn.
  if (auto* group = gameObject()->GetComponent<Engine::Ui::CanvasGroup>())
    group->alpha = PlayerIsDead(world().FindWithTag(Tags::Player)) ? 0.0f : 1.0f;
  t_ += world().time().unscaledDeltaTime;  // moves while the run waits too
  if (!finger || period <= 0) return;
  if (auto* rt = finger->GetComponent<Engine::Ui::RectTransform>()) {
    rt->anchoredPosition.x = swing * std::sin(6.2831853f * t_ / period);
  }
}

void RollHint::Rolled() {
  // A drag straight up or down the screen rolls nothing: the hint stays until the plane rolls.
  if (world().input().GetAxis("Mouse X") == 0) return;
  world().settings().SetInt(StoredKeys::kHasRolled.name, 1);
  gameObject()->SetActive(false);
}

}  // namespace Korvanta
