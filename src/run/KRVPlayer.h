#pragma once
// The player's own component: reports the death to the controller once, and comes back to
// life after a revive.

#include "engine/Component.h"

namespace Korvanta {

class KRVPlayer : public Engine::Component {
 public:
  bool isDead = false;

  void Die();
  void Live();

  KRV_MESSAGES(KRVPlayer, KRV_MESSAGE(KRVPlayer, Die), KRV_MESSAGE(KRVPlayer, Live))
};

// True when `go` or the nearest object above it with a player component belongs to a player who
// has crashed (contacts are reported before trigger entries, so this holds in the crash's step).
bool PlayerIsDead(const Engine::GameObject* go);

}  // namespace Korvanta
