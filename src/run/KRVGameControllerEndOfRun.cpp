// The end of a run. TO BE COMPLETED with the revive offer, the gem summary, gem doubling and the
// chest room; until then a death closes the HUD and reloads the scene.

#include "core/Tags.h"
#include "platform/Animator.h"
#include "platform/GameObject.h"
#include "progress/EconomyManager.h"
#include "run/KRVGameController.h"
#include "screens/Canvas.h"
#include "screens/Game.h"

namespace Korvanta {

void KRVGameController::GameOver(float) {
  for (auto* wall : world().FindGameObjectsWithTag(Tags::Wall)) world().Destroy(wall);
  if (touchZone) touchZone->SetActive(false);
  if (economyManager) economyManager->AddMiles(economyManager->GetScore());
  if (PLAYER_Anim) PLAYER_Anim->SetTrigger("EXPLODE");
  isPaused = true;
  if (canvasAnimator) canvasAnimator->SetTrigger("GameOver");
  if (highSpeedEffect) highSpeedEffect->SetActive(false);
  if (canvas && canvas->game) {
    canvas->game->OnDeactivated.RemoveListener(this, &KRVGameController::Restart);
    canvas->game->OnDeactivated.AddListener(this, &KRVGameController::Restart);
    canvas->game->Deactivate(0.5f);
  } else {
    Restart();
  }
}

void KRVGameController::ShowReviveGameOver() {}
void KRVGameController::ShowGemsGameOver() {}
Routine KRVGameController::ShowGameOver(RenderOptions) { co_return; }
void KRVGameController::SecondChance() {}
void KRVGameController::DoubleGems() {}
void KRVGameController::_DeactivateGameOver() {}
void KRVGameController::Continue() {}
void KRVGameController::OnReviveVideoClosed() {}
void KRVGameController::OnDoubleVideoClosed() {}
void KRVGameController::BankRunGems() {}
void KRVGameController::ShowChestRoom() {}
void KRVGameController::RequestMorePicks() {}
void KRVGameController::OnMorePicksVideoClosed() {}

}  // namespace Korvanta
