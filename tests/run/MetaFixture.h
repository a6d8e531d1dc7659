#pragma once
// A whole scene around a run for the tests of the start-up, the end of a run, the chest room and
// the store: the real screen layouts, the plane catalogue, the ad service over the local test ad
// network (configured, failure injection included, through the deployment configuration), the
// progress record and the controller on a bare rig. Screens are pressed as a player would, through
// the UI event system; the test advertisement is watched or closed through its own close button.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/AdsManager.h"
#include "content/store/AdsScene.h"
#include "content/store/Catalogue.h"
#include "content/ui/ScreenLayouts.h"
#include "core/MemorySettings.h"
#include "core/Settings.h"
#include "engine/Animator.h"
#include "engine/Audio.h"
#include "engine/GameObject.h"
#include "engine/Rendering.h"
#include "engine/World.h"
#include "engine/services/DebugLog.h"
#include "engine/services/LocalAdNetwork.h"
#include "engine/services/RecordingServices.h"
#include "engine/services/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTree.h"
#include "progress/ChallengeManager.h"
#include "progress/EconomyManager.h"
#include "progress/StoreManager.h"
#include "run/GameTags.h"
#include "run/KRVGameController.h"
#include "run/KRVPlayer.h"
#include "run/KRVSection.h"
#include "screens/Canvas.h"
#include "screens/CanvasPicks.h"
#include "screens/GameOver.h"
#include "screens/MainMenu.h"
#include "screens/Store.h"

namespace MetaTest {

using Engine::LocalAdNetwork;
using Korvanta::KRVGameController;

inline Engine::Prefab Ring() {
  return {"Ring", [](Engine::World& w) {
            auto* root = w.CreateObject("Ring");
            auto* s = root->AddComponent<Korvanta::KRVSection>();
            for (int k = 0; k < 12; ++k) {
              auto* wall = w.CreateObject("Wall" + std::to_string(k), root);
              wall->SetTag(Korvanta::Tags::Wall);
              s->walls.push_back(wall);
            }
            return root;
          }};
}

inline Engine::Prefab Player() {
  return {"Player", [](Engine::World& w) {
            auto* player = w.CreateObject("Player");
            player->SetTag(Korvanta::Tags::Player);
            player->AddComponent<Korvanta::KRVPlayer>();
            auto* planes = w.CreateObject("Planes", player);
            planes->AddComponent<Engine::Animator>();
            w.CreateObject("PlanePrefab", planes);
            w.CreateObject("RegularEffect", w.CreateObject("Effects", player));
            return player;
          }};
}

class MetaFixture : public ::testing::Test {
 protected:
  Engine::MemorySettings settings;
  Engine::SettingsStore* store = nullptr;  // another store in place of `settings` (a file)
  std::unique_ptr<Engine::World> world;
  std::shared_ptr<LocalAdNetwork> network;
  Engine::Debug::Capture log;  // the ad service's lines stay out of the test output
  ServiceCalls calls;          // analytics, attribution and haptics
  std::vector<std::string> config = {
      "ads.loadSeconds=0.1",  "ads.rewardedSeconds=1",          "ads.interstitialSeconds=0.5",
      "ads.retrySeconds=0.5", "attribution.level5Token=lvl5ab", "attribution.level15Token=lvl15c"};
  float milesPerLevel = 10;

  void TearDown() override { world.reset(); }

  // Builds the services from `config` and loads the scene; call after setting stored values.
  void Launch(uint64_t seed = 1) {
    Engine::ServiceConfig c;
    c.Set("ads.androidAppKey", "test-app-key");
    for (auto& line : config) EXPECT_TRUE(c.Assign(line, nullptr)) << line;
    world = std::make_unique<Engine::World>(seed);
    world->UseSettings(store ? store : &settings);
    Engine::Services::Configure(*world, {c, "", seed});
    network = std::static_pointer_cast<LocalAdNetwork>(Engine::Services::AdsPtr(*world));
    calls = {};
    calls.Install(*world);
    world->RegisterScene("Game", [this](Engine::World& w) { Build(w); });
    world->LoadSceneNow("Game");
    world->StepFrames(1);
  }

  void Build(Engine::World& w) {
    namespace Content = Korvanta::Content;
    Content::CreateAdsManager(w);
    auto* economy = w.CreateObject("EconomyManager")->AddComponent<Korvanta::EconomyManager>();
    auto* catalogueObject = w.CreateObject("StoreManager");
    auto* catalogue = catalogueObject->AddComponent<Korvanta::StoreManager>();
    auto* challenges = catalogueObject->AddComponent<Korvanta::ChallengeManager>();
    Content::FillCatalogue(*catalogue, *challenges);
    Content::ScreenObjects screens = Content::BuildScreens(w, Content::StoreCards());

    auto* rig = w.CreateObject("PlayerController");
    w.CreateObject("StartPosition", rig);
    auto* camera = w.CreateObject("Main Camera", rig);
    camera->SetTag(Korvanta::Tags::MainCamera);
    camera->AddComponent<Engine::Camera>();
    auto* touchZone = w.CreateObject("TouchZone");
    touchZone->SetActive(false);
    auto* effect = w.CreateObject("HighSpeedEffect");
    effect->SetActive(false);

    auto* go = w.CreateObject("GameController");
    go->SetTag(Korvanta::Tags::GameController);
    auto* gc = go->AddComponent<KRVGameController>();
    gc->playerTemplate = Player();
    gc->playerController = rig;
    gc->SpawnObject = Ring();
    gc->touchZone = touchZone;
    gc->highSpeedEffect = effect;
    gc->canvasObject = screens.canvas;
    gc->storeObject = screens.store;
    gc->chestRoomObject = screens.chestRoom;
    gc->storeManager = catalogue;
    gc->challengeManager = challenges;
    gc->economyManager = economy;
    gc->canvasAnimator = screens.canvas->GetComponent<Engine::Animator>();
    gc->moveSpeed = 2.5f;
    gc->milesPerLevel = milesPerLevel;
  }

  // ---- What is in the scene now (a reload makes new objects).
  KRVGameController* gc() const { return world->FindObjectOfType<KRVGameController>(); }
  Korvanta::EconomyManager* economy() const { return world->FindObjectOfType<Korvanta::EconomyManager>(); }
  Korvanta::StoreManager* catalogue() const { return world->FindObjectOfType<Korvanta::StoreManager>(); }
  Canvases::GameOver* gameOver() const { return gc()->canvas->gameOver; }
  Korvanta::AdsManager* ads() const { return Korvanta::AdsManager::adsManager(*world).get(); }
  int loads() const { return world->sceneLoads(); }

  Engine::GameObject* At(const std::string& path) const { return Engine::Ui::FindByPath(*world, path); }
  bool Shown(const std::string& path) const { return Engine::Ui::IsShownElement(At(path)); }
  std::string TextAt(const std::string& path) const {
    auto* go = At(path);
    auto* t = go ? go->GetComponentInChildren<Engine::Ui::Text>(true) : nullptr;
    return t ? t->text : "<none>";
  }
  // A finger on the element's centre; false if it is not on screen.
  bool Press(const std::string& path, int frames = 2) {
    if (!Engine::Ui::EventSystem::PressCenterOf(At(path))) return false;
    world->StepFrames(frames);
    return true;
  }
  void Seconds(float s) { world->StepSeconds(s); }
  void Frames(int n) { world->StepFrames(n); }

  // Waits until the rewarded video's first frames are loaded (availability comes and goes).
  void WaitForVideo() {
    for (int i = 0; i < 600 && !network->IsRewardedVideoAvailable(); ++i) Frames(1);
  }
  // The test advertisement on screen: watched to its end or closed early, then closed by its
  // button. Returns whether one was on screen.
  bool FinishVideo(bool toTheEnd) {
    for (int i = 0; i < 10 && network->screen() == LocalAdNetwork::Screen::None; ++i) Frames(1);
    if (network->screen() != LocalAdNetwork::Screen::RewardedVideo) return false;
    if (toTheEnd)
      Seconds(network->settings.rewardedSeconds + 0.1f);
    else
      Seconds(0.2f);
    EXPECT_TRUE(Press("TestAds/Canvas/Advert/Close"));
    Frames(2);
    return true;
  }

  // A run from the start button to the death: `score` sections passed, `gems` near misses.
  void Run(int score, int gems) {
    ASSERT_TRUE(Press("Canvas/MainMenu/Start/ButtonStart")) << "the menu is up";
    for (int i = 0; i < score; ++i) gc()->AddScore();
    for (int i = 0; i < gems; ++i) economy()->AddGems();
    Die();
  }
  void Die() {
    gc()->playerObject->GetComponent<Korvanta::KRVPlayer>()->Die();
    Seconds(0.6f);  // the HUD closes after half a second; the next screen renders a frame later
  }
  // The game-over screen's continue, or its no thanks while an offer is up, with the gems
  // counted over, until it closes.
  void LeaveGameOver() {
    const char* button = Shown("Canvas/GameOver/Continue/ButtonContinue") ? "Canvas/GameOver/Continue/ButtonContinue"
                                                                          : "Canvas/GameOver/NoThanks/Button";
    ASSERT_TRUE(Press(button)) << button;
    Seconds(2.0f);
  }
};

}  // namespace MetaTest
