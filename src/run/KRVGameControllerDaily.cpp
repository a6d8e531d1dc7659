// The daily flight's start and end. Between them the run is the regular one, with its input
// taken once per physics step and its draws from the day's stream (KRVGameController.cpp,
// KRVGameControllerSections.cpp).

#include <cstring>

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Rendering.h"
#include "engine/services/Services.h"
#include "engine/ui/Text.h"
#include "run/DailyGhost.h"
#include "run/GameTags.h"
#include "run/KRVGameController.h"
#include "run/daily/BoardLink.h"
#include "run/daily/DailyBest.h"
#include "screens/Canvas.h"
#include "screens/Game.h"
#include "stored/StoredKeys.h"

namespace Korvanta {

namespace {
// Seconds from the crash to the day's screen with its TRY AGAIN.
constexpr float kDailyEndDelay = 1.5f;

uint64_t Mix(uint64_t h, uint64_t v) {
  for (int i = 0; i < 8; ++i) {
    h ^= (v >> (8 * i)) & 0xFF;
    h *= 0x100000001b3ull;
  }
  return h;
}
uint64_t Mix(uint64_t h, float f) {
  uint32_t bits;  // libc++ 14 of the web build has no std::bit_cast
  std::memcpy(&bits, &f, sizeof bits);
  return Mix(h, uint64_t{bits});
}
uint64_t Mix(uint64_t h, const Engine::Transform& t) {
  for (int i = 0; i < 3; ++i) h = Mix(h, t.position()[i]);
  for (int i = 0; i < 4; ++i) h = Mix(h, t.rotation()[i]);
  return h;
}
}  // namespace

uint64_t KRVGameController::DailyStateHash() const {
  uint64_t h = 0xcbf29ce484222325ull;  // FNV-1a, a byte at a time
  if (playerController) h = Mix(h, playerController->transform());
  if (playerObject) h = Mix(h, playerObject->transform());
  if (!daily) return h;
  h = Mix(h, uint64_t{static_cast<uint32_t>(daily->score())});
  h = Mix(h, uint64_t{daily->steps()});
  for (uint64_t s : daily->stream().state()) h = Mix(h, s);
  return Mix(h, daily->stream().draws());
}

void KRVGameController::ToggleDaily() {
  if (daily)
    dailyDay(world()).reset();
  else
    dailyDay(world()) = Daily::DailyDate::TodayUtc();
  world().LoadScene(world().activeSceneName());
}

void KRVGameController::SpawnGhost() {
  if (!daily || daily->replaying() || !StoredKeys::IsOn(world().settings(), StoredKeys::kDailyGhost)) return;
  // A try chosen on the day's board, else the day's own best.
  std::optional<Daily::DailyRecord> record;
  std::string rival;
  if (const auto& chosen = chosenGhost(world());
      chosen && chosen->record.date == daily->date() && chosen->record.steps() > 0) {
    record = chosen->record;
    rival = chosen->name;
  } else if (auto best = Daily::ReadBest(world().settings(), daily->date()); best && best->record) {
    record = std::move(best->record);
  }
  if (!record || record->steps() == 0) return;
  auto* go = world().CreateObject("DailyGhost");
  const Engine::Prefab& planeObject = storeFlow.planeObject;
  Engine::GameObject* copy = planeObject ? world().Instantiate(planeObject, go) : nullptr;
  if (copy) {
    // Translucent and unlit: a presence, not a second plane to steer.
    std::vector<Engine::MeshRenderer*> parts;
    copy->GetComponentsInChildren<Engine::MeshRenderer>(parts, true);
    for (auto* part : parts) {
      Engine::Material& m = part->material();
      m.color = Engine::Color(0.75f, 0.9f, 1.0f, 0.35f);
      m.transparent = true;
      m.unlit = true;
    }
  }
  auto* ghost = go->AddComponent<DailyGhost>();
  ghost->controller = this;
  ghost->rival = rival;
  ghost->plane = copy;
  if (playerController)
    if (auto* seat = playerController->Find("StartPosition")) ghost->seat = seat->transform().localPosition();
  if (canvas && canvas->game) {
    if (auto* label = canvas->game->gameObject()->Find("Ghost")) {
      label->SetActive(true);
      ghost->scoreGap = label->GetComponent<Engine::Ui::Text>();
    }
  }
  ghost->Fly(std::move(*record), moveSpeed, targetSpeed, offsetToTargetSpeed);
  go->transform().SetPosition(ghost->seat - Engine::Vec3(0, 0, ghost->zBehind));
}

void KRVGameController::StartDailyTry() {
  if (!daily || daily->running() || daily->crashed()) return;
  daily->SetRunning(true);
  if (daily->replaying()) return;  // no screen, sound or shared state in a replay
  ShowRunStarted();
  SpawnGhost();
}

void KRVGameController::DailyGameOver() {
  if (!daily->running()) return;
  daily->Crash();
  daily->SetRunning(false);
  if (daily->replaying()) return;
  const auto& record = lastDailyTry(world()) = daily->Record();
  lastDailyTryHash(world()) = DailyStateHash();
  // Written at once, like every lasting value: a killed process keeps the day's best. A new best
  // goes to the day's board (it waits in the outbox until it can, or until the player registers).
  if (Daily::OfferBest(world().settings(), *record)) {
    auto& board = Daily::BoardLink::Of(world());
    if (board.Enabled()) board.Offer(*record);
  }
  for (auto* wall : world().FindGameObjectsWithTag(Tags::Wall)) world().Destroy(wall);
  if (touchZone) touchZone->SetActive(false);
  if (PLAYER_Anim) PLAYER_Anim->SetTrigger("EXPLODE");
  Engine::Services::Haptic(world()).HeavyImpact();
  isPaused(world()) = true;
  if (canvasAnimator) canvasAnimator->SetTrigger("GameOver");
  if (highSpeedEffect) highSpeedEffect->SetActive(false);
  if (canvas && canvas->game) canvas->game->Deactivate(0.5f);
  // No revive, no doubling, no chest room and no advertisement: the day's screen comes back
  // with the score and TRY AGAIN.
  Invoke([this] { world().LoadScene(world().activeSceneName()); }, kDailyEndDelay);
}

}  // namespace Korvanta
