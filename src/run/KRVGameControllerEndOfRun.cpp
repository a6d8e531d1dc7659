// The end of a run: the revive offer, the gem summary with its doubling offer, the banking of
// the run's gems and distance, the level-up with its challenges and attribution events, and the
// chest room. What may happen next is the end-of-run flow's to say (run/EndOfRunFlow.h): every
// operation here first asks it for its transition and does nothing when refused. The listeners
// on the screens are added once and stay; the flow's state tells what their raising means.

#include <algorithm>
#include <string>
#include <vector>

#include "ads/AdsManager.h"
#include "core/Saturating.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Rendering.h"
#include "engine/services/Services.h"
#include "progress/ChallengeManager.h"
#include "progress/EconomyManager.h"
#include "progress/StoreManager.h"
#include "run/EndOfRunFlow.h"
#include "run/GameTags.h"
#include "run/KRVGameController.h"
#include "screens/Canvas.h"
#include "screens/CanvasPicks.h"
#include "screens/Game.h"
#include "screens/GameOver.h"
#include "screens/Pick.h"
#include "screens/TopPanel.h"

namespace Korvanta {

namespace {
constexpr float kHudCloseDelay = 0.5f;
constexpr const char* kOfferSeconds = "10";
constexpr const char* kCrashedTitle = "Crashed!";
constexpr const char* kRevivedTitle = "Revived!";
constexpr int kFirstPicks = 3;
constexpr int kPicksPerVideo = 3;
// Real seconds a more-picks video may take to report its end (a test video runs 5, a network's
// at most 30); after that the room offers its way out again.
constexpr double kMorePicksVideoPatience = 40;
const std::vector<int> kChestPrizes{20, 20, 20, 20, 20, 20, 20, 50, 250};
// Tag of the controller's listeners that are not member operations (the picks, the failed video).
const char kPickListener = 0;

bool RewardedVideoAvailable(Engine::World& world) {
  AdsManager* ads = AdsManager::adsManager(world).get();
  return ads && ads->IsRewardedVideoAvailable();
}

// Every rewarded offer: only the listener of the offer that shows the video hears its close.
void ShowRewardedFor(KRVGameController* controller, void (KRVGameController::*result)()) {
  AdsManager* ads = AdsManager::adsManager(controller->world()).get();
  if (!ads) return;
  ads->OnRewardedClosed.RemoveAllListeners();
  ads->OnRewardedClosed.AddListener(controller, result);
  ads->ShowRewardedVideo(AdsManager::kDefaultRewardedPlacement);
}

bool WasRewarded(Engine::World& world) {
  AdsManager* ads = AdsManager::adsManager(world).get();
  return ads && ads->WasRewarded();
}

// A listener of the controller's that stays for the rest of the run, added once.
template <class Event>
void Listen(Event& event, KRVGameController* controller, void (KRVGameController::*op)()) {
  if (!event.HasListener(controller, op)) event.AddListener(controller, op);
}
}  // namespace

using Step = EndOfRunFlow::Step;

void KRVGameController::GameOver(float) {
  if (daily) {
    dailyTry.End();
    return;
  }
  Canvases::Game* hud = canvas ? canvas->game : nullptr;
  // Once per run, and only with a video to show.
  if (!endOfRun.Crash(hud && secondChanceCounter == 0 && RewardedVideoAvailable(world()))) return;
  if (economyManager) economyManager->AddMiles(economyManager->GetScore());
  ShowCrash();

  if (hud) {
    // Last in line, as when the choice itself was the listener.
    hud->OnDeactivated.RemoveListener(this, &KRVGameController::OnHudClosed);
    hud->OnDeactivated.AddListener(this, &KRVGameController::OnHudClosed);
  }
  if (economyManager && economyManager->HasNewBest() && challengeManager && storeManager)
    challengeManager->ApplyScoreChallenges(*storeManager, economyManager->GetScore());
  if (hud)
    hud->Deactivate(kHudCloseDelay);
  else
    Restart();  // a scene without a HUD cannot show the end of a run
}

void KRVGameController::OnHudClosed() {
  switch (endOfRun.WhenHudClosed()) {
    case Step::OfferRevive:
      return ShowReviveGameOver();
    case Step::ShowSummary:
      return ShowGemsGameOver();
    case Step::Nothing:
    case Step::GoOn:
    case Step::OpenChestRoom:
    case Step::Reload:
      return;
  }
}

void KRVGameController::OnGameOverClosed() {
  switch (endOfRun.WhenGameOverClosed()) {
    case Step::ShowSummary:
      return ShowGemsGameOver();
    case Step::GoOn:
      return Continue();
    case Step::OpenChestRoom:
      return ShowChestRoom();
    case Step::Reload:
      return Restart();
    case Step::Nothing:
    case Step::OfferRevive:
      return;
  }
}

void KRVGameController::ShowReviveGameOver() {
  if (!endOfRun.OfferRevive()) return;
  Canvases::GameOver* screen = canvas ? canvas->gameOver : nullptr;
  if (!screen) return Restart();
  RenderOptions options;
  options.Set("ReviveButtonTime", kOfferSeconds);
  // What happened and how far the run got, above the offer (and above continue once it runs out).
  options.Set("Title", kCrashedTitle);
  options.Set("Score", economyManager ? economyManager->GetScore() : 0);
  Listen(screen->OnReviveButtonClicked, this, &KRVGameController::SecondChance);
  // Declining (no thanks, or continue once the offer has run out) closes the screen.
  Listen(screen->OnDeactivated, this, &KRVGameController::OnGameOverClosed);
  StartRoutine(ShowGameOver(options));
}

Routine KRVGameController::ShowGameOver(RenderOptions options) {
  co_await Engine::WaitForSeconds{0};
  if (canvas && canvas->gameOver) canvas->gameOver->Render(options);
}

void KRVGameController::SecondChance() {
  if (!endOfRun.TakeRevive()) return;
  ShowRewardedFor(this, &KRVGameController::OnReviveVideoClosed);
}

void KRVGameController::OnReviveVideoClosed() {
  // Too late (the player has moved on) or not this offer's: nothing.
  if (endOfRun.state() != EndOfRunFlow::State::ReviveVideo) return;
  // A video closed before it paid out is a revive declined: the run is summed up and banked
  // as after no thanks.
  if (!WasRewarded(world())) return ShowGemsGameOver();
  endOfRun.Revive();
  Canvases::GameOver* screen = canvas ? canvas->gameOver : nullptr;
  if (economyManager) {
    if (canvas && canvas->game) canvas->game->SetScore(economyManager->GetScore());
    if (canvas && canvas->topPanel) canvas->topPanel->SetHighScore(economyManager->GetHighScore());
  }
  secondChanceCounter += 1;
  if (screen) {
    // Continue closes the screen at once, and its close goes on with the run.
    Listen(screen->OnContinueButtonClicked, this, &KRVGameController::_DeactivateGameOver);
    Listen(screen->OnDeactivated, this, &KRVGameController::OnGameOverClosed);
  }
  if (playerController) playerController->transform().SetRotation(Engine::Math::Identity());
  target = Engine::Math::Identity();
  if (auto* cam = Engine::Camera::Main(world())) cam->transform().SetEulerAngles(Engine::Vec3(0, 0, 1));
  if (PLAYER_Anim) PLAYER_Anim->SetTrigger("Revive");
  if (screen) {
    // The continue button alone, under what happened and the score the run goes on from.
    RenderOptions options;
    options.Set("Title", kRevivedTitle);
    options.Set("Score", economyManager ? economyManager->GetScore() : 0);
    screen->Render(options);
  }
}

void KRVGameController::_DeactivateGameOver() {
  if (!endOfRun.ClosesOnContinue() || !canvas || !canvas->gameOver) return;
  canvas->gameOver->Deactivate(0);
}

void KRVGameController::Continue() {
  if (!endOfRun.GoOn()) return;
  if (!playerController) return;
  if (highSpeedEffect) highSpeedEffect->SetActive(true);
  if (touchZone) touchZone->SetActive(true);
  if (canvas && canvas->game) {
    RenderOptions options;
    options.Set("Score", economyManager ? economyManager->GetScore() : 0);
    canvas->game->Render(options);
  }
  isPaused(world()) = false;
  if (playerObject) playerObject->SendMessage("Live");
}

void KRVGameController::ShowGemsGameOver() {
  int c = economyManager ? economyManager->GetCurrentLevelMiles() : 0;
  int m = economyManager ? economyManager->GetMiles() : 0;
  // A level that needs no distance is a fault of the scene data; count it as one unit.
  float need = _milesPerLevel > 0 ? _milesPerLevel : 1.0f;
  float progressStart = static_cast<float>(c) / need;
  float progressEnd = std::min(1.0f, static_cast<float>(Engine::SaturatingAdd(c, m)) / need);
  bool levelComplete = progressEnd >= 1;
  if (!endOfRun.ShowSummary(levelComplete)) return;
  Canvases::GameOver* screen = canvas ? canvas->gameOver : nullptr;
  if (!screen || !economyManager) return Restart();

  EconomyManager& economy = *economyManager;
  int runGems = economy.GetGems();

  RenderOptions options;
  options.Set("Title", "Game Over");
  options.Set("Score", economy.GetScore());
  options.Set("Gems", runGems);
  options.SetFlag("NewBest", economy.HasNewBest());
  options.Set("progressStart", progressStart);
  options.Set("progressEnd", progressEnd);
  options.Set("progressLevel", economy.GetLevel());
  options.Set("progressNextLevel", Engine::SaturatingAdd(economy.GetLevel(), 1));
  options.SetFlag("ShouldGiveGems", runGems > 0);

  const int level = economy.GetLevel();
  economy.AddToTotalMiles(economy.GetMiles());
  economy.AddCurrentLevelMiles(economy.GetScore());
  // Another copy of the game on the same save may have reached the next level meanwhile (the
  // write above then shows it): this run's distance belonged to the level that copy finished,
  // and is not carried into the next one. The run still won its chests.
  const bool levelUp = levelComplete && economy.GetLevel() == level;
  if (levelComplete) {
    if (levelUp) economy.CompleteLevel();  // with its distance back to 0, in one write
    if (economy.GetLevel() == 5)
      Engine::Services::Attribution(world()).TrackEvent(level5Event.token);
    else if (economy.GetLevel() == 15)
      Engine::Services::Attribution(world()).TrackEvent(level15Event.token);
    if (challengeManager && storeManager) challengeManager->ApplyLevelChallenges(*storeManager, economy.GetLevel());
  }

  // Closing the screen reloads, or opens the chest room after a level won.
  Listen(screen->OnDeactivated, this, &KRVGameController::OnGameOverClosed);
  if (!levelComplete && runGems > 0 && RewardedVideoAvailable(world())) {
    options.Set("CtaButtonTime", kOfferSeconds);
    Listen(screen->OnCtaButtonClicked, this, &KRVGameController::DoubleGems);
  }

  Listen(screen->OnContinueButtonClicked, this, &KRVGameController::BankRunGems);
  Listen(screen->OnNoThanksButtonClicked, this, &KRVGameController::BankRunGems);
  Listen(screen->OnGiveGemsEnded, this, &KRVGameController::BankRunGems);
  ShowTopPanel();
  StartRoutine(ShowGameOver(options));
}

void KRVGameController::DoubleGems() {
  if (!endOfRun.TakeDoubling()) return;
  ShowRewardedFor(this, &KRVGameController::OnDoubleVideoClosed);
}

void KRVGameController::OnDoubleVideoClosed() {
  if (!endOfRun.DoublingVideoClosed()) return;
  if (!WasRewarded(world()) || !economyManager) return;
  economyManager->AddGems(economyManager->GetGems());
  if (canvas && canvas->gameOver) canvas->gameOver->SetGems(economyManager->GetGems());
}

void KRVGameController::BankRunGems() {
  if (endOfRun.BanksRunGems() && economyManager) economyManager->AddToTotalGems(economyManager->GetGems());
}

// ---- The chest room.

void KRVGameController::ShowChestRoom() {
  if (!endOfRun.OpenChestRoom()) return;
  if (!chestRoom) return Restart();
  bool allowMorePicks = RewardedVideoAvailable(world());
  std::vector<int> prizes = kChestPrizes;
  for (Canvases::Pick* pick : chestRoom->GetPicks()) {
    Engine::Weak<Canvases::Pick> weak(pick);
    pick->OnItemPicked.AddListener(this, &kPickListener, [this, weak] {
      Canvases::Pick* opened = weak.get();
      if (!opened || !economyManager) return;
      economyManager->AddToTotalGems(opened->prize);
      if (canvas && canvas->topPanel) canvas->topPanel->SetGems(economyManager->GetTotalGems());
    });
  }
  chestRoom->OnMorePicksRequested.AddListener(this, &KRVGameController::RequestMorePicks);
  chestRoom->Render(prizes, kFirstPicks, allowMorePicks);
  chestRoom->OnDeactivated.AddListener(this, &KRVGameController::Restart);
}

void KRVGameController::RequestMorePicks() {
  if (!endOfRun.TakeMorePicks()) return;
  // Pressing for more picks took the room's no-thanks away; a video that fails to show, or
  // never reports its end, would keep the player with no way out. Offer the way out again.
  if (AdsManager* ads = AdsManager::adsManager(world()).get()) {
    ads->OnRewardedFailed.RemoveListener(this, &kPickListener);
    ads->OnRewardedFailed.AddListener(this, &kPickListener, [this] { OnMorePicksVideoClosed(); });
  }
  if (morePicksWait_) StopRoutine(morePicksWait_);
  morePicksWait_ = StartRoutine(AwaitMorePicksVideo());
  ShowRewardedFor(this, &KRVGameController::OnMorePicksVideoClosed);
}

Routine KRVGameController::AwaitMorePicksVideo() {
  // Real time: the game may stand still while the video shows.
  const double until = world().time().unscaledTime + kMorePicksVideoPatience;
  while (world().time().unscaledTime < until) co_await Engine::WaitForNextFrame{};
  morePicksWait_ = 0;
  if (AdsManager* ads = AdsManager::adsManager(world()).get()) {
    ads->OnRewardedClosed.RemoveListener(this, &KRVGameController::OnMorePicksVideoClosed);
    ads->OnRewardedFailed.RemoveListener(this, &kPickListener);
  }
  endOfRun.MorePicksVideoClosed();
  if (chestRoom) chestRoom->ShowDouble();
}

void KRVGameController::OnMorePicksVideoClosed() {
  if (!endOfRun.MorePicksVideoClosed()) return;
  if (AdsManager* ads = AdsManager::adsManager(world()).get())
    ads->OnRewardedFailed.RemoveListener(this, &kPickListener);
  if (morePicksWait_) StopRoutine(morePicksWait_);
  morePicksWait_ = 0;
  if (!chestRoom) return;
  if (WasRewarded(world()))
    chestRoom->GivePicks(kPicksPerVideo);
  else
    chestRoom->ShowDouble();  // nothing given; the offer, or the way out, as before the press
}

}  // namespace Korvanta
