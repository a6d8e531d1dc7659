// The run loop: flight, roll input, spawning, scoring and the reload at the end of a run.

#include "run/KRVGameController.h"

#include <algorithm>
#include <string>

#include "platform/Animator.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/PlatformInfo.h"
#include "platform/Rendering.h"
#include "progress/EconomyManager.h"
#include "run/MoveController.h"
#include "scenery/ColorManager.h"
#include "screens/Canvas.h"
#include "screens/Game.h"
#include "screens/TopPanel.h"

namespace Korvanta {

bool KRVGameController::isPaused = false;

namespace {
// Fraction of the way to the drag target the rig turns every physics step.
constexpr float kRollFollow = 0.08f;
// The camera is held at a slight roll, never exactly level.
const Engine::Vec3 kCameraEuler{0, 0, 1};
constexpr float kPassWallVolume = 0.1f;
}  // namespace

KRVGameController::KRVGameController() : Component(Engine::kFixedUpdate) { FillLayoutTables(); }

void KRVGameController::Awake() {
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
void KRVGameController::OnEnable() { MoveController::Move.AddListener(this, &KRVGameController::Move); }
void KRVGameController::OnDisable() { MoveController::Move.RemoveListener(this, &KRVGameController::Move); }
void KRVGameController::OnDestroy() { MoveController::Move.RemoveListener(this, &KRVGameController::Move); }

void KRVGameController::Start() { StartUp(); }

void KRVGameController::OnStart() {
  auto& services = RunServices::Current();
  int level = economyManager ? economyManager->GetLevel() : 1;
  int totalMiles = economyManager ? economyManager->GetTotalMiles() : 0;
  if (services.progressionEvent)
    services.progressionEvent(ProgressionStatus::Start, Engine::PlatformInfo::AppVersion(), std::to_string(level),
                              totalMiles);
  if (touchZone) touchZone->SetActive(true);
  if (canvas && canvas->game) canvas->game->Render(RenderOptions{{"Score", "0"}});
  if (soundSource) soundSource->PlayOneShot(soundStartGame);
  if (PLAYER_Anim) PLAYER_Anim->SetTrigger("START");
  if (canvasAnimator) canvasAnimator->SetTrigger("GameStart");
  if (playerObject) playerObject->SetActive(true);
  if (highSpeedEffect) highSpeedEffect->SetActive(true);
  isPaused = false;
  world().time().timeScale = 1;
  if (PLAYER_Anim) PLAYER_Anim->SetEnabled(true);
}

void KRVGameController::FixedUpdate() {
  float dt = world().DeltaTime();
  if (!isPaused) {
    if (playerController) {
      Engine::Transform& rig = playerController->transform();
      if (target) rig.SetRotation(Engine::Math::Slerp(rig.rotation(), *target, kRollFollow));
      moveSpeed = moveSpeed + (targetSpeed - moveSpeed) * std::min(1.0f, dt * offsetToTargetSpeed);
      rig.Translate(Engine::Vec3(0, 0, dt * moveSpeed), Engine::Space::Self);
    }
    if (!rotateCamera) {
      if (auto* cam = Engine::Camera::Main()) cam->transform().SetEulerAngles(kCameraEuler);
    }
    if (sphere) sphere->transform().Rotate(Engine::Vec3(0, 0, 1), moveSpeed * dt, Engine::Space::Self);
    if (canvas && canvas->topPanel && economyManager) canvas->topPanel->SetGems(economyManager->GetGems());
  }
  float rigZ = playerController ? playerController->transform().position().z : 0;
  if (sectionPosition - rigZ < kSpawnDistance) CreateSection();
}

void KRVGameController::Move() {
  float axis = world().input().GetAxis("Mouse X");
  delta = std::clamp(axis * kRollPerAxisUnit, -kMaxRollInput, kMaxRollInput);
  Engine::Quat now = playerController ? playerController->transform().rotation() : Engine::Math::Identity();
  // Relative to where the rig is now, not to the previous target.
  target = Engine::Math::AngleAxis(delta, Engine::Vec3(0, 0, 1)) * now;
}

void KRVGameController::AddScore() {
  if (economyManager) {
    economyManager->AddScore();
    if (canvas && canvas->game) canvas->game->SetScore(economyManager->GetScore());
    if (canvas && canvas->topPanel) canvas->topPanel->SetHighScore(economyManager->GetHighScore());
  }
  if (soundSource) soundSource->PlayOneShot(soundPassWall, kPassWallVolume);
  if (auto& pulse = RunServices::Current().lightImpact) pulse();
  counter += 1;
  if (colorChangeRate != 0 && counter % colorChangeRate == 0 && colorManager) colorManager->NextColor();
  if (playerEffects) {
    playerEffects->SetActive(false);
    playerEffects->SetActive(true);
  }
  if (canvasAnimator) canvasAnimator->SetTrigger("ScorePop");
}

void KRVGameController::Restart() {
  auto& services = RunServices::Current();
  int level = economyManager ? economyManager->GetLevel() : 1;
  int totalMiles = economyManager ? economyManager->GetTotalMiles() : 0;
  if (services.progressionEvent)
    services.progressionEvent(ProgressionStatus::Complete, Engine::PlatformInfo::AppVersion(), std::to_string(level),
                              totalMiles);
  world().LoadScene(world().activeSceneName());
}

}  // namespace Korvanta
