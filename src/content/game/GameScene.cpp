#include "content/game/GameScene.h"

#include "content/game/GameClips.h"
#include "content/game/GameMeshes.h"
#include "content/game/GameSounds.h"
#include "content/game/GameTemplates.h"
#include "content/game/GameTuning.h"
#include "content/game/Themes.h"
#include "core/Settings.h"
#include "core/Tags.h"
#include "platform/Animator.h"
#include "platform/Audio.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Rendering.h"
#include "platform/World.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Element.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progress/EconomyManager.h"
#include "run/KRVGameController.h"
#include "run/MoveController.h"
#include "scenery/ColorManager.h"
#include "scenery/InfinteStarfield.h"
#include "scenery/KRVShakeCamera.h"

namespace Korvanta::Content {

using Engine::GameObject;
using Engine::Vec2;
using Engine::Vec3;
using Engine::World;

namespace {

GameObject* MeshObject(World& w, const char* name, GameObject* parent, std::shared_ptr<Engine::Mesh> mesh,
                       std::shared_ptr<Engine::Material> material) {
  auto* go = w.CreateObject(name, parent);
  go->AddComponent<Engine::MeshFilter>()->mesh = std::move(mesh);
  go->AddComponent<Engine::MeshRenderer>()->sharedMaterial = std::move(material);
  return go;
}

// The rig: it flies forward and rolls; the camera rides on the axis behind the plane.
struct Rig {
  GameObject* root;
  GameObject* camera;
  GameObject* highSpeedEffect;
  GameObject* sphere;
  Engine::SpriteRenderer* backdrop;
};

Rig BuildRig(World& w, const GameMaterials& materials) {
  Rig rig{};
  rig.root = w.CreateObject("PlayerController");
  auto* start = w.CreateObject("StartPosition", rig.root);
  start->transform().SetLocalPosition(Vec3(0, -Tuning::kFlightRadius, 0));

  rig.camera = w.CreateObject("Main Camera", rig.root);
  rig.camera->SetTag(Tags::MainCamera);
  rig.camera->transform().SetLocalPosition(Vec3(0, 0, -Tuning::kCameraBack));
  auto* cam = rig.camera->AddComponent<Engine::Camera>();
  cam->fieldOfView = Tuning::kCameraFieldOfView;
  cam->farClip = 120;
  auto* shake = rig.camera->AddComponent<KRVShakeCamera>();
  shake->playOnAwake = false;
  shake->strength = Vec3(0.25f, 0.25f, 0);
  shake->shakeTime = 0.5f;

  // Streaming stars while a run is on.
  rig.highSpeedEffect = w.CreateObject("HighSpeedEffect", rig.root);
  rig.highSpeedEffect->AddComponent<Engine::ParticleSystem>();
  auto* stars = rig.highSpeedEffect->AddComponent<InfinteStarfield>();
  stars->starsMax = 120;
  stars->starSize = 0.08f;
  stars->starDistance = 16;
  stars->starClipDistance = 2;
  rig.highSpeedEffect->SetActive(false);

  // Shards around the tunnel that spin with the speed.
  rig.sphere = w.CreateObject("Sphere", rig.root);
  auto& rnd = w.random();
  for (int i = 0; i < 24; ++i) {
    auto* shard = MeshObject(w, "Shard", rig.sphere, Meshes::Shard(), materials.section);
    float a = static_cast<float>(i) * 15 * Engine::Math::Deg2Rad;
    float r = rnd.Range(7.0f, 11.0f);
    shard->transform().SetLocalPosition(Vec3(r * std::cos(a), r * std::sin(a), rnd.Range(-4.0f, 30.0f)));
    shard->transform().SetLocalRotation(Engine::Math::Euler(rnd.Range(0.0f, 360.0f), rnd.Range(0.0f, 360.0f), 0));
    float s = rnd.Range(0.6f, 1.6f);
    shard->transform().SetLocalScale(Vec3(s, s, s));
  }

  auto* backdrop = w.CreateObject("Backdrop", rig.root);
  backdrop->transform().SetLocalPosition(Vec3(0, 0, 90));
  rig.backdrop = backdrop->AddComponent<Engine::SpriteRenderer>();
  rig.backdrop->sprite = "gradient";
  rig.backdrop->size = Vec2(260, 260);
  rig.backdrop->castsFog = false;
  return rig;
}

ColorManager* BuildThemes(World& w, const GameMaterials& materials, const Rig& rig) {
  auto* go = w.CreateObject("ColorManager");
  auto* cm = go->AddComponent<ColorManager>();
  for (const auto& t : Themes()) {
    cm->BackgroundColors.push_back(t.background);
    cm->SphereColor.push_back(t.sphere);
    cm->ObstacleColor.push_back(t.obstacle);
  }
  cm->MainCamera = rig.camera->GetComponent<Engine::Camera>();
  cm->SectionMaterial = materials.section;
  cm->ObstacleMaterial = materials.obstacle;
  cm->GradientMaterial = rig.backdrop;
  return cm;
}

// What the run adds to the canvas: the touch zone under everything, the near-miss label and the
// crash flash.
struct RunUi {
  GameObject* touchZone;
  GameObject* nearMiss;
  GameObject* flash;
};

RunUi BuildRunUi(World& w, GameObject* canvasRoot) {
  namespace Ui = Engine::Ui;
  RunUi ui{};
  ui.touchZone = Ui::CreateElement(w, "TouchZone", canvasRoot);
  Ui::Rt(ui.touchZone)->Stretch();
  ui.touchZone->AddComponent<Ui::Image>()->color = Engine::Color(1, 1, 1, 0);  // invisible, catches drags
  ui.touchZone->AddComponent<MoveController>();
  ui.touchZone->SetActive(false);

  ui.nearMiss = Ui::CreateElement(w, "NearMiss", canvasRoot);
  ui.nearMiss->SetTag(Tags::CanvasNearMiss);
  Ui::Rt(ui.nearMiss)->Anchor(Vec2(0.5f, 0.32f)).Size(Vec2(240, 40));
  auto* label = ui.nearMiss->AddComponent<Ui::Text>();
  label->text = "NEAR MISS +1";
  label->fontSize = 24;
  label->bold = true;
  label->color = Engine::Color(1, 0.95f, 0.5f);
  ui.nearMiss->AddComponent<Ui::CanvasGroup>()->alpha = 0;
  ui.nearMiss->AddComponent<Engine::Animator>()->clips["NearMiss"] = Clips::NearMissLabel();

  ui.flash = Ui::CreateElement(w, "Flash", canvasRoot);
  Ui::Rt(ui.flash)->Stretch();
  auto* flash = ui.flash->AddComponent<Ui::Image>();
  flash->color = Engine::Color(1, 0.3f, 0.2f, 0);
  flash->raycastTarget = false;
  ui.flash->SetActive(false);
  return ui;
}

}  // namespace

void BuildGameScene(World& w, const GameSceneParts& parts) {
  w.input().SetSensitivity(Settings::GetFloat(Tuning::kDragSensitivityKey, Tuning::kDragSensitivity));
  auto materials = GameMaterials::Make();

  auto* economyObject = w.CreateObject("EconomyManager");
  auto* economy = economyObject->AddComponent<EconomyManager>();

  Rig rig = BuildRig(w, materials);
  ColorManager* colors = BuildThemes(w, materials, rig);

  GameObject* canvasRoot = parts.buildScreens ? parts.buildScreens(w) : nullptr;
  if (!canvasRoot) canvasRoot = Engine::Ui::CreateCanvas(w, "Canvas");
  Engine::Ui::EnsureEventSystem(w);
  auto* canvasAnimator = canvasRoot->GetComponent<Engine::Animator>();
  if (!canvasAnimator) canvasAnimator = canvasRoot->AddComponent<Engine::Animator>();
  canvasAnimator->clips["GameStart"] = Clips::CanvasGameStart();
  canvasAnimator->clips["GameOver"] = Clips::CanvasGameOver();
  canvasAnimator->clips["ScorePop"] = Clips::CanvasScorePop();
  RunUi ui = BuildRunUi(w, canvasRoot);

  auto* controllerObject = w.CreateObject("GameController");
  controllerObject->SetTag(Tags::GameController);
  auto* sound = controllerObject->AddComponent<Engine::AudioSource>();
  auto* gc = controllerObject->AddComponent<KRVGameController>();
  gc->playerTemplate = PlayerTemplate();
  gc->playerController = rig.root;
  gc->SpawnObject = SectionTemplate(materials);
  gc->touchZone = ui.touchZone;
  gc->sphere = rig.sphere;
  gc->highSpeedEffect = rig.highSpeedEffect;
  gc->canvasObject = canvasRoot;
  gc->storeObject = parts.storeObject;
  gc->chestRoomObject = parts.chestRoomObject;
  gc->storeManager = parts.storeManager;
  gc->challengeManager = parts.challengeManager;
  gc->economyManager = economy;
  gc->colorManager = colors;
  gc->canvasAnimator = canvasAnimator;
  gc->soundSource = sound;
  gc->soundStartGame = Sounds::StartGame();
  gc->soundPassWall = Sounds::PassWall();
  gc->planeObject = parts.defaultPlane ? parts.defaultPlane : DefaultPlane(materials);
  gc->moveSpeed = Tuning::kMoveSpeed;
  gc->milesPerLevel = Tuning::kMilesPerLevel;
  gc->colorChangeRate = Tuning::kColorChangeRate;
  if (parts.addScenery) parts.addScenery(w, rig.root);
}

void RegisterGameScene(World& world, GameSceneParts parts) {
  world.RegisterScene("Game", [parts](World& w) { BuildGameScene(w, parts); });
}

}  // namespace Korvanta::Content
