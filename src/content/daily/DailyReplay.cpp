#include "content/daily/DailyReplay.h"

#include <cstdio>
#include <memory>

#include "content/game/GameTemplates.h"
#include "content/game/GameTuning.h"
#include "engine/GameObject.h"
#include "engine/Rendering.h"
#include "engine/World.h"
#include "run/GameTags.h"
#include "run/KRVGameController.h"

namespace Korvanta::Daily {

namespace {

using Engine::GameObject;
using Engine::Vec3;

// The parts of the Game scene that decide a run, set up as the Game scene sets them: the rig
// with the player and the camera (whose distance removes the rings behind), the controller and
// its ring template. No screens, economy, sound or scenery.
KRVGameController* BuildReplayScene(Engine::World& w, const DailyRecord& record) {
  Engine::World::BuildScope scope(w);
  auto* rig = w.CreateObject("PlayerController");
  auto* start = w.CreateObject("StartPosition", rig);
  start->transform().SetLocalPosition(Vec3(0, -Content::Tuning::kFlightRadius, 0));
  auto* camera = w.CreateObject("Main Camera", rig);
  camera->SetTag(Tags::MainCamera);
  camera->transform().SetLocalPosition(Vec3(0, 0, -Content::Tuning::kCameraBack));
  camera->AddComponent<Engine::Camera>();

  auto* controllerObject = w.CreateObject("GameController");
  controllerObject->SetTag(Tags::GameController);
  auto* gc = controllerObject->AddComponent<KRVGameController>();
  gc->daily = std::make_unique<DailyFlight>(record);
  gc->playerTemplate = Content::PlayerTemplate();
  gc->playerController = rig;
  gc->SpawnObject = Content::SectionTemplate(Content::GameMaterials::Make());
  gc->moveSpeed = Content::Tuning::kMoveSpeed;
  return gc;
}

}  // namespace

ReplayResult Replay(const DailyRecord& record) {
  ReplayResult out;
  out.date = record.date;
  out.recordedScore = record.score;
  out.recordedSteps = record.steps();

  Engine::World w;
  KRVGameController* gc = BuildReplayScene(w, record);
  DailyFlight& flight = *gc->daily;
  const float step = w.time().fixedDeltaTime;
  // The first frame wakes and starts the controller, which begins the try before the first
  // step; every later frame is exactly one step.
  while (!flight.crashed() && flight.steps() < record.steps()) w.Step(step);

  out.score = static_cast<uint32_t>(flight.score());
  out.steps = flight.steps();
  out.crashed = flight.crashed();

  out.stateHash = gc->DailyStateHash();

  if (out.steps < out.recordedSteps)
    out.disagreement = "the plane crashes at step " + std::to_string(out.steps) + ", the record goes on to step " +
                       std::to_string(out.recordedSteps);
  else if (out.score != out.recordedScore)
    out.disagreement =
        "the replay scores " + std::to_string(out.score) + ", the record says " + std::to_string(out.recordedScore);
  return out;
}

ReplayOutcome Replay(std::span<const uint8_t> bytes) {
  ParsedRecord parsed = Parse(bytes);
  if (!parsed.record) return ReplayOutcome{std::nullopt, parsed.error};
  return ReplayOutcome{Replay(*parsed.record), {}};
}

std::string ToJson(const ReplayResult& r) {
  char hash[17];
  std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(r.stateHash));
  return "{\"date\": \"" + r.date.ToString() + "\", \"score\": " + std::to_string(r.score) +
         ", \"steps\": " + std::to_string(r.steps) + ", \"stateHash\": \"" + hash + "\"}";
}

}  // namespace Korvanta::Daily
