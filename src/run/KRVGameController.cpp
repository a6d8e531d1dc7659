// The run loop: flight, roll input, spawning the rings in their series, scoring and the reload at
// the end of a run.

#include "run/KRVGameController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/PlatformInfo.h"
#include "engine/Rendering.h"
#include "engine/StableMath.h"
#include "engine/services/Services.h"
#include "progress/EconomyManager.h"
#include "run/GameTags.h"
#include "run/KRVSection.h"
#include "run/MoveController.h"
#include "run/daily/StateHash.h"
#include "scenery/ColorManager.h"
#include "screens/Canvas.h"
#include "screens/Game.h"
#include "screens/TopPanel.h"

namespace Korvanta {

Engine::PerWorld<bool> KRVGameController::isPaused;

namespace {
// The camera is held at a slight roll, never exactly level.
const Engine::Vec3 kCameraEuler{0, 0, 1};
constexpr float kPassWallVolume = 0.1f;
}  // namespace

KRVGameController::KRVGameController() : Component(Engine::kFixedUpdate) {}

void KRVGameController::Awake() {
  if (const auto& day = dailyDay(world()); !daily && day) daily = std::make_unique<Daily::DailyFlight>(*day, 0);
  if (daily) sectionRandom = &daily->stream();
  if (playerController) {
    if (playerTemplate) playerObject = world().Instantiate(playerTemplate);
    if (playerObject) {
      Engine::GameObject* holder = playerController->Find("StartPosition");
      playerObject->SetParent(holder ? holder : playerController, false);
      playerObject->transform().SetLocalPosition(Engine::Vec3(0, 0, 0));
      planePrefab = playerObject->Find("Planes/PlanePrefab");
    }
  }
  if (playerObject) {
    if (auto* planes = playerObject->Find("Planes")) PLAYER_Anim = planes->GetComponent<Engine::Animator>();
    playerEffects = playerObject->Find("Effects/RegularEffect");
  }
  ReadInterstitialCounter();
}

// The drag event is static and outlives the scene, so only an enabled controller listens.
// A replay takes its input from the record, and never listens to the drag event.
void KRVGameController::OnEnable() {
  if (!daily || !daily->replaying()) MoveController::Move(world()).AddListener(this, &KRVGameController::Move);
}
void KRVGameController::OnDisable() { MoveController::Move(world()).RemoveListener(this, &KRVGameController::Move); }
void KRVGameController::OnDestroy() { MoveController::Move(world()).RemoveListener(this, &KRVGameController::Move); }

void KRVGameController::Start() {
  if (daily && daily->replaying()) {
    dailyTry.Start();
    return;
  }
  StartUp();
}

Engine::Random& KRVGameController::RunRandom() { return sectionRandom ? *sectionRandom : world().random(); }

uint64_t KRVGameController::DailyStateHash() const {
  return Daily::StateHash(playerController ? &playerController->transform() : nullptr,
                          playerObject ? &playerObject->transform() : nullptr, daily.get());
}

void KRVGameController::OnStart() {
  if (daily) {
    dailyTry.Start();
    return;
  }
  int level = economyManager ? economyManager->GetLevel() : 1;
  int totalMiles = economyManager ? economyManager->GetTotalMiles() : 0;
  Engine::Services::Analytics(world()).AddProgressionEvent(
      Engine::ProgressionStatus::Start, Engine::PlatformInfo::AppVersion(), std::to_string(level), totalMiles);
  ShowRunStarted();
}

// The screen, sound and plane of a run that begins, the regular one and a daily try alike.
void KRVGameController::ShowRunStarted() {
  if (touchZone) touchZone->SetActive(true);
  if (canvas && canvas->game) canvas->game->Render(RenderOptions{{"Score", "0"}});
  if (soundSource) soundSource->PlayOneShot(soundStartGame);
  if (PLAYER_Anim) PLAYER_Anim->SetTrigger("START");
  if (canvasAnimator) canvasAnimator->SetTrigger("GameStart");
  if (playerObject) playerObject->SetActive(true);
  if (highSpeedEffect) highSpeedEffect->SetActive(true);
  isPaused(world()) = false;
  world().time().timeScale = 1;
  if (PLAYER_Anim) PLAYER_Anim->SetEnabled(true);
}

void KRVGameController::ShowCrash() {
  for (auto* wall : world().FindGameObjectsWithTag(Tags::Wall)) world().Destroy(wall);
  if (touchZone) touchZone->SetActive(false);
  if (PLAYER_Anim) PLAYER_Anim->SetTrigger("EXPLODE");
  Engine::Services::Haptic(world()).HeavyImpact();  // the crash is felt, not only seen
  isPaused(world()) = true;
  if (canvasAnimator) canvasAnimator->SetTrigger("GameOver");
  if (highSpeedEffect) highSpeedEffect->SetActive(false);
}

void KRVGameController::FixedUpdate() {
  float dt = world().deltaTime();
  // A daily try's own flag: a replay begins at once, with no menu to leave.
  const bool flying = daily ? daily->running() : !isPaused(world());
  if (daily && flying) {
    const float roll = daily->TakeStepRoll();
    if (roll != 0) ApplyRoll(roll);
  }
  if (flying) {
    if (playerController) {
      Engine::Transform& rig = playerController->transform();
      if (target) roll_.Turn(*target, rig);
      moveSpeed = moveSpeed + (targetSpeed - moveSpeed) * std::min(1.0f, dt * offsetToTargetSpeed);
      rig.Translate(Engine::Vec3(0, 0, dt * moveSpeed), Engine::Space::Self);
    }
    if (!rotateCamera) {
      if (auto* cam = Engine::Camera::Main(world())) cam->transform().SetEulerAngles(kCameraEuler);
    }
    if (sphere) sphere->transform().Rotate(Engine::Vec3(0, 0, 1), moveSpeed * dt, Engine::Space::Self);
    if (canvas && canvas->topPanel && economyManager) canvas->topPanel->SetGems(economyManager->GetGems());
  }
  float rigZ = playerController ? playerController->transform().position().z : 0;
  if (sectionPosition - rigZ < kSpawnDistance) CreateSection();
  // A daily try ends, as a crash does, at the longest flight its record can hold: a longer record
  // would be refused by the board, the ghost and the day's best alike.
  if (daily && flying && daily->steps() >= daily->longest) dailyTry.End();
}

void KRVGameController::Move() {
  // A drag's start and its first movement both come here in one frame; the frame's movement
  // counts once.
  Engine::Input& input = world().input();
  float axis = input.GetAxis("Mouse X");
  if (input.frame() != axisFrame_) {
    axisFrame_ = input.frame();
    axisTaken_ = 0;
  }
  axis -= axisTaken_;
  axisTaken_ += axis;
  delta = std::clamp(axis * kRollPerAxisUnit, -kMaxRollInput, kMaxRollInput);
  if (daily) {
    // Taken by the next physics step, so that the try is the same whatever the display's pace.
    if (daily->running()) daily->AddRoll(delta);
    return;
  }
  ApplyRoll(delta);
}

void KRVGameController::ApplyRoll(float degrees) {
  roll_.Add(target, playerController ? playerController->transform().rotation() : Engine::Math::Identity(), degrees);
}

void KRVGameController::AddScore() {
  if (daily) {
    // A daily point counts for the day only: not for the high score, the level or challenges.
    if (!daily->running()) return;
    daily->AddPoint();
    if (daily->replaying()) return;
    if (canvas && canvas->game) canvas->game->SetScore(daily->score());
  } else if (economyManager) {
    economyManager->AddScore();
    if (canvas && canvas->game) canvas->game->SetScore(economyManager->GetScore());
    if (canvas && canvas->topPanel) canvas->topPanel->SetHighScore(economyManager->GetHighScore());
  }
  if (soundSource) soundSource->PlayOneShot(soundPassWall, kPassWallVolume);
  Engine::Services::Haptic(world()).LightImpact();
  counter += 1;
  if (colorChangeRate != 0 && counter % colorChangeRate == 0 && colorManager) colorManager->NextColor();
  if (playerEffects) {
    playerEffects->SetActive(false);
    playerEffects->SetActive(true);
  }
  if (canvasAnimator) canvasAnimator->SetTrigger("ScorePop");
}

Engine::GameObject* KRVGameController::CreateSection() {
  Engine::GameObject* copy = world().Instantiate(SpawnObject);
  if (!copy) return nullptr;
  if (auto* section = copy->GetComponentInChildren<KRVSection>(true)) SetNewSection(section);
  copy->transform().SetPosition(Engine::Vec3(0, 0, sectionPosition));
  sectionPosition += currentGap;
  sectionSeries.Placed(RunRandom());
  return copy;
}

void KRVGameController::SetNewSection(KRVSection* section) {
  using Motion = RingPattern::Motion;
  const RingPattern ring = sectionSeries.Next(RunRandom(), moveSpeed);
  // A daily ring turns in the physics step, so that the try does not depend on the frames.
  section->fixedStep = daily != nullptr;
  section->SimetricMultiHatch(ring.layout[0], ring.layout[1], ring.offset);
  switch (ring.motion) {
    case Motion::Still:
      break;
    case Motion::Rotate:
      section->Rotate(ring.speed, ring.direction);
      break;
    case Motion::TwoWayRotate:
      section->TwoWayRotate(ring.speed, ring.direction, ring.rotation);
      break;
    case Motion::PauseRotate:
      section->PauseRotate(ring.speed, ring.direction, ring.rotation);
      break;
  }
}

void KRVGameController::Restart() {
  endOfRun.Reload();
  int level = economyManager ? economyManager->GetLevel() : 1;
  int totalMiles = economyManager ? economyManager->GetTotalMiles() : 0;
  Engine::Services::Analytics(world()).AddProgressionEvent(
      Engine::ProgressionStatus::Complete, Engine::PlatformInfo::AppVersion(), std::to_string(level), totalMiles);
  world().LoadScene(world().activeSceneName());
}

}  // namespace Korvanta
