#include "run/KRVPlayer.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "run/GameTags.h"

namespace Korvanta {

bool PlayerIsDead(const Engine::GameObject* go) {
  for (; go; go = go->parent())
    if (auto* player = go->GetComponent<KRVPlayer>()) return player->isDead;
  return false;
}

namespace {
const Engine::MessageId kGameOver = Engine::MessageId::Of("GameOver");
// The controller ignores the number; it is the delay the message has always carried.
constexpr double kGameOverDelay = 1.5;
}  // namespace

void KRVPlayer::Die() {
  if (isDead) return;
  isDead = true;
  if (auto* controller = world().FindWithTag(Tags::GameController))
    controller->SendMessage(kGameOver, Engine::MessageArg::Number(kGameOverDelay));
}

void KRVPlayer::Live() { isDead = false; }

}  // namespace Korvanta
