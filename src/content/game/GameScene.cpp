#include "content/game/GameScene.h"

#include "content/game/GameClips.h"
#include "content/game/GameMeshes.h"
#include "content/game/GameSounds.h"
#include "content/game/GameTemplates.h"
#include "content/game/GameTuning.h"
#include "content/game/Themes.h"
#include "content/scenery/Scenery.h"
#include "content/store/AdsScene.h"
#include "content/store/Catalogue.h"
#include "content/store/PlaneModels.h"
#include "content/ui/Feedback.h"
#include "content/ui/ScreenLayouts.h"
#include "core/Settings.h"
#include "engine/Animator.h"
#include "engine/Audio.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Rendering.h"
#include "engine/World.h"
#include "engine/ui/Element.h"
#include "engine/ui/Image.h"
#include "progress/ChallengeManager.h"
#include "progress/EconomyManager.h"
#include "progress/StoreManager.h"
#include "run/GameTags.h"
#include "run/KRVGameController.h"
#include "run/MoveController.h"
#include "scenery/ColorManager.h"
#include "scenery/InfinteStarfield.h"
#include "scenery/KRVShakeCamera.h"
#include "scenery/MenuIdle.h"
#include "stored/StoredKeys.h"
#include "utilities/FPS_Controller.h"

namespace Korvanta::Content {

using Engine::GameObject;
using Engine::Vec2;
using Engine::Vec3;
using Engine::World;

namespace {

// The material is shared, not copied for this object, so a colour set on it shows on every object
// that uses it.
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
  // BuildThemes passes this renderer to ColorManager as its GradientMaterial.
  Engine::SpriteRenderer* backdrop;
};

Rig BuildRig(World& w, const GameMaterials& materials) {
  Rig rig{};
  rig.root = w.CreateObject("PlayerController");
  auto* start = w.CreateObject("StartPosition", rig.root);
  // Below the rig's axis by the flight radius. The camera stays on the axis, so rolling the rig
  // carries this point around the view's centre.
  start->transform().SetLocalPosition(Vec3(0, -Tuning::kFlightRadius, 0));

  rig.camera = w.CreateObject("Main Camera", rig.root);
  rig.camera->SetTag(Tags::MainCamera);
  rig.camera->transform().SetLocalPosition(Vec3(0, 0, -Tuning::kCameraBack));
  auto* cam = rig.camera->AddComponent<Engine::Camera>();
  cam->fieldOfView = Tuning::kCameraFieldOfView;
  cam->farClip = 120;
  auto* shake = rig.camera->AddComponent<KRVShakeCamera>();
  // The shake is set up but must not run as soon as the scene loads.
  shake->playOnAwake = false;
  shake->strength = Vec3(0.25f, 0.25f, 0);
  shake->shakeTime = 0.5f;

  // Streaming stars while a run is on, around the camera (so the scenery adds no second field).
  rig.highSpeedEffect = w.CreateObject("HighSpeedEffect", rig.camera);
  rig.highSpeedEffect->AddComponent<Engine::ParticleSystem>();
  auto* stars = rig.highSpeedEffect->AddComponent<InfinteStarfield>();
  stars->starsMax = 120;
  stars->starSize = 0.08f;
  stars->starDistance = 16;
  stars->starClipDistance = 2;
  // Starts hidden; the controller receives this object and with it the means to show it.
  rig.highSpeedEffect->SetActive(false);

  // Shards around the tunnel that spin with the speed.
  rig.sphere = w.CreateObject("Sphere", rig.root);
  auto& rnd = w.random();
  for (int i = 0; i < 24; ++i) {
    auto* shard = MeshObject(w, "Shard", rig.sphere, Meshes::Shard(), materials.section);
    // 24 shards at 15 degrees go once around the axis. Only the angle is regular; radius, depth,
    // rotation and size are drawn at random.
    float a = static_cast<float>(i) * 15 * Engine::Math::Deg2Rad;
    float r = rnd.Range(7.0f, 11.0f);
    shard->transform().SetLocalPosition(Vec3(r * std::cos(a), r * std::sin(a), rnd.Range(-4.0f, 30.0f)));
    shard->transform().SetLocalRotation(Engine::Math::Euler(rnd.Range(0.0f, 360.0f), rnd.Range(0.0f, 360.0f), 0));
    float s = rnd.Range(0.6f, 1.6f);
    shard->transform().SetLocalScale(Vec3(s, s, s));
  }

  auto* backdrop = w.CreateObject("Backdrop", rig.root);
  // The camera sits kCameraBack behind the rig's origin, so the backdrop is 90 + kCameraBack away
  // from it. That sum must stay below the far clip of 120 or the backdrop is not drawn.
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
  // The three lists run in parallel: one index means the same theme in each, so a theme has to add
  // to all of them.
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

// What the run adds to the screens: the touch zone on a canvas of its own under every screen
// (returned), and the crash flash that the canvas's "GameOver" clip finds by name.
GameObject* BuildRunUi(World& w, GameObject* canvasRoot) {
  namespace Ui = Engine::Ui;
  auto* zoneCanvas = Ui::CreateCanvas(w, "TouchCanvas", CanvasOrder::TouchZone);
  auto* touchZone = Ui::CreateElement(w, "TouchZone", zoneCanvas);
  Ui::Rt(touchZone)->Stretch();
  touchZone->AddComponent<Ui::Image>()->color = Engine::Color(1, 1, 1, 0);  // invisible, catches drags
  touchZone->AddComponent<MoveController>();
  // Off at first, so that the full-screen zone takes no drags while the menu is up; the controller
  // gets it as touchZone.
  touchZone->SetActive(false);

  auto* flashObject = Ui::CreateElement(w, "Flash", canvasRoot);
  Ui::Rt(flashObject)->Stretch();
  auto* flash = flashObject->AddComponent<Ui::Image>();
  flash->color = Engine::Color(1, 0.3f, 0.2f, 0);
  // The flash covers the whole screen and would otherwise take the touches meant for the buttons
  // under it.
  flash->raycastTarget = false;
  // The key must stay "Fade", the name the canvas's GameOver clip plays on this object.
  flashObject->AddComponent<Engine::ClipPlayer>()->AddClip(Clips::FlashFade(), "Fade");
  // Hidden until FlashFade's sample at time zero activates it.
  flashObject->SetActive(false);
  return touchZone;
}

}  // namespace

void BuildGameScene(World& w) {
  w.input().SetSensitivity(Tuning::DragSensitivityOfStep(Tuning::StoredDragStep(w.settings())));
  auto materials = GameMaterials::Make();

  CreateAdsManager(w);  // the first load's copy survives; later copies remove themselves
  // 60 frames a second with vertical sync off, set once for the life of the app.
  w.CreateObject("FPS_Controller")->AddComponent<FPS_Controller>();
  auto* economy = w.CreateObject("EconomyManager")->AddComponent<EconomyManager>();
  auto* catalogueObject = w.CreateObject("StoreManager");
  auto* catalogue = catalogueObject->AddComponent<StoreManager>();
  auto* challenges = catalogueObject->AddComponent<ChallengeManager>();
  FillCatalogue(*catalogue, *challenges);
  auto cards = StoreCards();

  Rig rig = BuildRig(w, materials);
  ColorManager* colors = BuildThemes(w, materials, rig);

  ScreenObjects screens = BuildScreens(w, cards);
  auto* canvasAnimator = screens.canvas->GetComponent<Engine::Animator>();
  if (!canvasAnimator) canvasAnimator = screens.canvas->AddComponent<Engine::Animator>();
  // The layout's own clips stay; these fill in the triggers it leaves without one.
  canvasAnimator->clips.emplace("GameStart", Clips::CanvasGameStart());
  canvasAnimator->clips.emplace("GameOver", Clips::CanvasGameOver());
  GameObject* touchZone = BuildRunUi(w, screens.canvas);
  if (auto* transfer = screens.canvas->GetComponentInChildren<GemTransfer>(true)) transfer->tick = Sounds::GemTick();
  if (auto* cheer = screens.canvas->GetComponentInChildren<NewBestCheer>(true)) cheer->fanfare = Sounds::NewBest();

  auto* controllerObject = w.CreateObject("GameController");
  controllerObject->SetTag(Tags::GameController);
  auto* sound = controllerObject->AddComponent<Engine::AudioSource>();
  auto* gc = controllerObject->AddComponent<KRVGameController>();
  gc->playerTemplate = PlayerTemplate();
  gc->playerController = rig.root;
  gc->SpawnObject = SectionTemplate(materials);
  gc->touchZone = touchZone;
  gc->sphere = rig.sphere;
  gc->highSpeedEffect = rig.highSpeedEffect;
  gc->canvasObject = screens.canvas;
  gc->storeObject = screens.store;
  gc->chestRoomObject = screens.chestRoom;
  gc->storeManager = catalogue;
  gc->challengeManager = challenges;
  gc->economyManager = economy;
  gc->colorManager = colors;
  gc->canvasAnimator = canvasAnimator;
  gc->soundSource = sound;
  gc->soundStartGame = Sounds::StartGame();
  gc->soundPassWall = Sounds::PassWall();
  controllerObject->AddComponent<EventSounds>();
  // The store flow picks the plane in use; until it has, the first plane flies.
  gc->storeFlow.planeObject = cards.empty() ? PlaneModel(0) : cards.front().item3D;
  gc->moveSpeed = Tuning::kMoveSpeed;
  gc->milesPerLevel = Tuning::kMilesPerLevel;
  gc->colorChangeRate = Tuning::kColorChangeRate;

  AddSceneryToRig(w, rig.root);

  auto* idle = w.CreateObject("MenuIdle")->AddComponent<MenuIdle>();
  Engine::Weak<GameObject> menu(screens.canvas->Find("MainMenu"));
  idle->idle = [menu, &w] {
    auto* m = menu.get();
    return KRVGameController::isPaused(w) && m && m->activeInHierarchy();
  };
  Engine::Weak<KRVGameController> controller(gc);
  idle->findPlane = [controller]() -> GameObject* {
    auto* c = controller.get();
    return c ? c->planePrefab : nullptr;
  };
  idle->camera = rig.camera;
  idle->shards = rig.sphere;
}

void RegisterGameScene(World& world) {
  world.RegisterScene(GameScene, [](World& w) {
    // Another copy of the game on the same save may have played since the last scene: every
    // component below reads what is stored now.
    w.settings().Reload();
    BuildGameScene(w);
  });
}

}  // namespace Korvanta::Content
