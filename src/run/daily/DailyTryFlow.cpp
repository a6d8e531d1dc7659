#include "run/daily/DailyTryFlow.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Rendering.h"
#include "engine/World.h"
#include "engine/ui/Text.h"
#include "run/DailyGhost.h"
#include "run/KRVGameController.h"
#include "run/daily/BoardFlow.h"
#include "run/daily/BoardLink.h"
#include "run/daily/DailyBest.h"
#include "screens/Canvas.h"
#include "screens/Game.h"
#include "stored/StoredKeys.h"

namespace Korvanta::Daily {

Engine::PerWorld<std::optional<DailyDate>> DailyTryFlow::dailyDay;
Engine::PerWorld<std::optional<DailyRecord>> DailyTryFlow::lastDailyTry;
Engine::PerWorld<uint64_t> DailyTryFlow::lastDailyTryHash;

namespace {
// Seconds from the crash to the day's screen with its TRY AGAIN.
constexpr float kEndDelay = 1.5f;
}  // namespace

void DailyTryFlow::Toggle() {
  Engine::World& world = controller_.world();
  if (controller_.daily)
    dailyDay(world).reset();
  else
    dailyDay(world) = DailyDate::TodayUtc();
  world.LoadScene(world.activeSceneName());
}

void DailyTryFlow::Start() {
  DailyFlight* daily = controller_.daily.get();
  if (!daily || daily->running() || daily->crashed()) return;
  daily->SetRunning(true);
  if (daily->replaying()) return;  // no screen, sound or shared state in a replay
  controller_.ShowRunStarted();
  SpawnGhost();
}

void DailyTryFlow::End() {
  DailyFlight* daily = controller_.daily.get();
  if (!daily || !daily->running()) return;
  daily->Crash();
  daily->SetRunning(false);
  if (daily->replaying()) return;
  Engine::World& world = controller_.world();
  const auto& record = lastDailyTry(world) = daily->Record();
  lastDailyTryHash(world) = controller_.DailyStateHash();
  // Written at once, like every lasting value: a killed process keeps the day's best. A new best
  // goes to the day's board (it waits in the outbox until it can, or until the player registers).
  if (OfferBest(world.settings(), *record)) {
    auto& board = BoardLink::Of(world);
    if (board.Enabled()) board.Offer(*record);
  }
  controller_.ShowCrash();
  if (controller_.canvas && controller_.canvas->game) controller_.canvas->game->Deactivate(0.5f);
  // The day's screen comes back with the score and TRY AGAIN.
  controller_.Invoke([&world] { world.LoadScene(world.activeSceneName()); }, kEndDelay);
}

void DailyTryFlow::FillDaysScreen(RenderOptions& options) const {
  const DailyFlight* daily = controller_.daily.get();
  if (!daily) return;
  Engine::World& world = controller_.world();
  options.Set("dailyDate", daily->date().ToString());
  if (auto best = ReadBest(world.settings(), daily->date())) options.Set("dailyBest", best->score);
  if (const auto& last = lastDailyTry(world); last && last->date == daily->date())
    options.Set("dailyScore", static_cast<int>(last->score));
}

void DailyTryFlow::SpawnGhost() {
  const DailyFlight* daily = controller_.daily.get();
  Engine::World& world = controller_.world();
  if (!daily || daily->replaying() || !StoredKeys::IsOn(world.settings(), StoredKeys::kDailyGhost)) return;
  // A try chosen on the day's board, else the day's own best.
  std::optional<DailyRecord> record;
  std::string rival;
  if (const auto& chosen = BoardFlow::chosenGhost(world);
      chosen && chosen->record.date == daily->date() && chosen->record.steps() > 0) {
    record = chosen->record;
    rival = chosen->name;
  } else if (auto best = ReadBest(world.settings(), daily->date()); best && best->record) {
    record = std::move(best->record);
  }
  if (!record || record->steps() == 0) return;
  auto* go = world.CreateObject("DailyGhost");
  const Engine::Prefab& planeObject = controller_.storeFlow.planeObject;
  Engine::GameObject* copy = planeObject ? world.Instantiate(planeObject, go) : nullptr;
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
  ghost->controller = &controller_;
  ghost->rival = rival;
  ghost->plane = copy;
  if (controller_.playerController)
    if (auto* seat = controller_.playerController->Find("StartPosition"))
      ghost->seat = seat->transform().localPosition();
  if (Canvases::Canvas* canvas = controller_.canvas; canvas && canvas->game) {
    if (auto* label = canvas->game->gameObject()->Find("Ghost")) {
      label->SetActive(true);
      ghost->scoreGap = label->GetComponent<Engine::Ui::Text>();
    }
  }
  ghost->Fly(std::move(*record), controller_.moveSpeed, controller_.targetSpeed, controller_.offsetToTargetSpeed);
  go->transform().SetPosition(ghost->seat - Engine::Vec3(0, 0, ghost->zBehind));
}

}  // namespace Korvanta::Daily
