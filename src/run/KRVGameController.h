#pragma once
// The component that runs the game, on the object tagged "GameController". It starts a run from
// the main menu, flies the player rig forward every physics step, turns drags into a roll about
// the tunnel axis, spawns the rings ahead in series, counts a point per ring passed, leads the
// player through the end of the run and reloads the scene for the next one.
//
// It keeps the names the rest of the game and the scene know it by, and hands each job to a part
// of its own: the rings' patterns to the section series (run/SectionSeries.h), what may come next
// at the end of a run to the end-of-run flow (run/EndOfRunFlow.h), the store to the store flow
// (progress/StoreFlow.h), the daily try's start and end to the daily try flow
// (run/daily/DailyTryFlow.h), the day's board to the board flow (run/daily/BoardFlow.h). Its own
// files: the run loop (KRVGameController.cpp), the start-up with the menus and ad pacing
// (KRVGameControllerStartup.cpp), and the screens of the end of a run and the chest room
// (KRVGameControllerEndOfRun.cpp).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/RenderOptions.h"
#include "core/Routine.h"
#include "engine/Audio.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/PerWorld.h"
#include "engine/World.h"
#include "progress/StoreFlow.h"
#include "run/EndOfRunFlow.h"
#include "run/RollFollow.h"
#include "run/SectionSeries.h"
#include "run/daily/BoardFlow.h"
#include "run/daily/DailyFlight.h"
#include "run/daily/DailyTryFlow.h"

namespace Engine {
class Animator;
class GameObject;
class Transform;
}  // namespace Engine

namespace Canvases {
class Canvas;
class Store;
class CanvasPicks;
}  // namespace Canvases

namespace Korvanta {

// An attribution event built at start-up from its event token and tracked later.
struct AttributionEvent {
  std::string token;
};

class ChallengeManager;
class ColorManager;
class EconomyManager;
class KRVSection;
class StoreManager;

class KRVGameController : public Engine::Component {
 public:
  // The series of a ring, nested here by name as the design has it; see run/SectionSeries.h.
  using SectionGenerationSeries = Korvanta::SectionGenerationSeries;
  using IntPair = LayoutRow;

  KRVGameController();

  // ---- References wired in the scene.
  // The player: the template is copied on creation and `playerObject` becomes the copy. A scene
  // may instead set `playerObject` to an object of its own and leave the template empty.
  Engine::Prefab playerTemplate;
  Engine::GameObject* playerObject = nullptr;
  Engine::GameObject* playerController = nullptr;  // the rig; child "StartPosition" holds the player
  Engine::Prefab SpawnObject;                      // one obstacle section
  Engine::GameObject* touchZone = nullptr;
  Engine::GameObject* sphere = nullptr;
  Engine::GameObject* highSpeedEffect = nullptr;
  Engine::GameObject* gameOverCanvas = nullptr;  // optional
  Engine::GameObject* canvasObject = nullptr;
  Engine::GameObject* storeObject = nullptr;
  Engine::GameObject* chestRoomObject = nullptr;
  StoreManager* storeManager = nullptr;
  EconomyManager* economyManager = nullptr;
  ChallengeManager* challengeManager = nullptr;
  ColorManager* colorManager = nullptr;
  Engine::Animator* canvasAnimator = nullptr;  // "GameStart", "GameOver", "ScorePop"
  Engine::AudioSource* soundSource = nullptr;
  Engine::AudioClipPtr soundStartGame;
  Engine::AudioClipPtr soundPassWall;

  // ---- References the controller finds or makes.
  Engine::GameObject* planePrefab = nullptr;    // the plane holder: player/"Planes"/"PlanePrefab"
  Engine::Animator* PLAYER_Anim = nullptr;      // on player/"Planes": "START", "EXPLODE", "Revive"
  Engine::GameObject* playerEffects = nullptr;  // player/"Effects"/"RegularEffect"
  Canvases::Canvas* canvas = nullptr;
  Canvases::Store* store = nullptr;
  Canvases::CanvasPicks* chestRoom = nullptr;
  AttributionEvent level5Event;
  AttributionEvent level15Event;

  // ---- Motion, scoring and pacing.
  float moveSpeed = 0;  // set in the scene
  float targetSpeed = 5;
  float offsetToTargetSpeed = 0.25f;
  float delta = 0;                     // last roll input in degrees, within -150..150
  std::optional<Engine::Quat> target;  // no value until the first drag or a revive
  bool rotateCamera = false;
  float sectionGap = 10;
  float currentGap = 10;
  float sectionPosition = 20;
  int counter = 0;
  int colorChangeRate = 0;  // set in the scene; 0: never
  float milesPerLevel = 0;  // set in the scene
  float _milesPerLevel = 0;
  int secondChanceCounter = 0;
  int interstitialCounter = 0;
  // True while no run is in motion (the menu, the end of a run). Static in the game's design, so
  // it survives scene loads; each world keeps its own (a replay beside the game): isPaused(world()).
  static Engine::PerWorld<bool> isPaused;

  // Degrees of roll per unit of "Mouse X".
  static constexpr float kRollPerAxisUnit = 35;
  static constexpr float kMaxRollInput = 150;
  // Sections are spawned while the next position is closer than this to the rig.
  static constexpr float kSpawnDistance = 20;

  // ---- Section series: its state (`currentSeries`, `prevSeries`, `sectionCounter`, `nextSwitch`,
  // the layouts and offsets) and its tables live in the series.
  SectionSeries sectionSeries;
  // The stream the rings' patterns are drawn from; none: the world's one random source. A flight
  // that must give everyone the same tunnel hands in a stream of its own, which must outlive
  // this controller.
  Engine::Random* sectionRandom = nullptr;

  // ---- The daily flight (docs/daily.md). Set before the scene wakes: `daily` by a scene that
  // replays a record, or from `dailyDay(world())` when the scene loads; no value is the regular game.
  std::unique_ptr<Daily::DailyFlight> daily;
  // Of the run's state: the rig's and the plane's transforms, then (in a daily flight) the score,
  // the steps and the day's stream (run/daily/StateHash.h).
  [[nodiscard]] uint64_t DailyStateHash() const;
  // The stream every draw that decides the run comes from: `sectionRandom` (the day's own in a
  // daily flight), else the game's one source.
  [[nodiscard]] Engine::Random& RunRandom();
  // The screen, sound and plane of a run that begins, and of one that crashes; the regular run
  // and a daily try alike.
  void ShowRunStarted();
  void ShowCrash();
  // The try's start and end, DAILY and BACK; the state it carries across scene loads, per world,
  // under the names the rest of the game knows it by.
  Daily::DailyTryFlow dailyTry{*this};
  static constexpr auto& dailyDay = Daily::DailyTryFlow::dailyDay;
  static constexpr auto& lastDailyTry = Daily::DailyTryFlow::lastDailyTry;
  static constexpr auto& lastDailyTryHash = Daily::DailyTryFlow::lastDailyTryHash;
  // The day's board on the day's screen, and the try chosen on it as the next ghost.
  Daily::BoardFlow boardFlow;
  static constexpr auto& chosenGhost = Daily::BoardFlow::chosenGhost;

  // ---- Life cycle.
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void FixedUpdate() override;
  void OnDestroy() override;

  // ---- The run.
  void OnStart();
  void Move();
  // Degrees the rig has still to roll to reach `target`: a quick drag can run more than half a
  // turn ahead of the plane, and the plane then follows the long way, as the finger went.
  // In a daily flight the drags not yet taken by a step count too.
  [[nodiscard]] float rollToGo() const { return roll_.toGo() + (daily ? daily->pendingRoll() : 0.0f); }
  void AddScore();
  void Restart();

  // ---- Section series.
  Engine::GameObject* CreateSection();
  void SetNewSection(KRVSection* section);

  // ---- Start-up, menus and ad pacing.
  void ReadInterstitialCounter();  // on creation
  void StartUp();                  // before the first frame
  void ShowMainMenu();
  void ShowTopPanel();
  // Another copy of the game stored progress (the page came back to the front after another tab
  // played): a menu on the screen shows the balance, best and level as they are stored now.
  void ShowStoredChanges();
  void ShowInterstitial();
  Routine LoadBanner();
  void OnAudioOn();
  void OnAudioOff();

  // ---- End of a run, revive and gem doubling; the chest room. The flow holds where the end of
  // the run stands and refuses what cannot come next; these operations do what it allows.
  EndOfRunFlow endOfRun;
  void GameOver(float delay);
  void ShowReviveGameOver();
  void ShowGemsGameOver();
  Routine ShowGameOver(RenderOptions options);
  void SecondChance();
  void DoubleGems();
  void _DeactivateGameOver();
  void Continue();
  void ShowChestRoom();

  // ---- Store flow: the plane in use (`planeObject`, `currentPlane`) and the cards' state
  // (`storeRenderOptions`) are the flow's.
  StoreFlow storeFlow;
  void SetUpStore();
  void OpenStore();
  void RenderStore();

  KRV_MESSAGES(KRVGameController, KRV_MESSAGE(KRVGameController, AddScore), KRV_MESSAGE(KRVGameController, GameOver))

 private:
  // The screens' notifications, read through the end-of-run flow.
  void OnHudClosed();
  void OnGameOverClosed();
  void OnReviveVideoClosed();     // the revive result
  void OnDoubleVideoClosed();     // the doubling result
  void BankRunGems();             // one of the three gem-banking listeners
  void RequestMorePicks();        // the more-picks listener
  void OnMorePicksVideoClosed();  // the more-picks result
  Routine AwaitMorePicksVideo();  // the way out when the video never reports its end
  Engine::RoutineId morePicksWait_ = 0;

  void ApplyRoll(float degrees);

  RollFollow roll_;  // towards `target`
  uint64_t axisFrame_ = 0;
  float axisTaken_ = 0;  // of this frame's "Mouse X"
};

}  // namespace Korvanta
