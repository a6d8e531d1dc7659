#include <gtest/gtest.h>

#include "engine/Audio.h"
#include "engine/GameObject.h"
#include "engine/PlatformInfo.h"
#include "engine/World.h"
#include "run/GameTags.h"
#include "utilities/FPS_Controller.h"
#include "utilities/FrameRate.h"
#include "utilities/KRVButtonFunction.h"
#include "utilities/KRVLoadLevel.h"
#include "utilities/KRVPause.h"

using namespace Engine;
using namespace Korvanta;

namespace {
// RecordURL is handed over as a plain function and can't capture the fixture, so it reaches the
// running test's list through this pointer. It is null between tests, and RecordURL then records
// nothing.
std::vector<std::string>* opened = nullptr;
bool RecordURL(const std::string& url) {
  if (opened) opened->push_back(url);
  return true;
}

struct Loader : testing::Test {
  World world;
  KRVLoadLevel* loader = nullptr;
  AudioSource* source = nullptr;
  std::vector<std::string> urls;
  void SetUp() override {
    opened = &urls;
    PlatformInfo::SetURLOpener(&RecordURL);
    world.RegisterScene("Menu", [this](World& w) {
      GameObject* gc = w.CreateObject("GameController");
      gc->SetTag(Korvanta::Tags::GameController);
      source = gc->AddComponent<AudioSource>();
      loader = w.CreateObject("Loader")->AddComponent<KRVLoadLevel>();
      loader->levelName = "Level1";
      loader->urlName = "https://example.com/more";
      auto clip = std::make_shared<AudioClip>();
      clip->name = "load";
      loader->soundLoad = clip;
      loader->transitionEffect = Prefab{"Fade", [](World& w2) { return w2.CreateObject("Fade"); }};
    });
    world.RegisterScene("Level1", [](World& w) { w.CreateObject("Level content"); });
    world.LoadSceneNow("Menu");
    world.Step(0.125f);
  }
  void TearDown() override {
    PlatformInfo::SetURLOpener(nullptr);
    opened = nullptr;
  }
};
}  // namespace

TEST_F(Loader, LoadLevelBeginsWithEffectAndSoundThenLoadsAfterTheDelay) {
  loader->gameObject()->SendMessage("LoadLevel");
  // The effect and the sound come within the call itself, before a frame is stepped; only the load
  // waits.
  EXPECT_NE(world.Find("Fade(Clone)"), nullptr);
  EXPECT_EQ(source->oneShotCount, 1);
  // Seven frames are 0.875 s, still too early; nine are 1.125 s, by which time the load must have
  // happened.
  world.StepFrames(7, 0.125f);
  EXPECT_EQ(world.activeSceneName(), "Menu");
  world.StepFrames(2, 0.125f);
  EXPECT_EQ(world.activeSceneName(), "Level1");
}

TEST_F(Loader, RestartFromAPausedGameStillLoadsAfterTheDelay) {
  world.time().timeScale = 0;
  // A restart loads Menu from Menu, so the scene's name can't show it. The load count can, and it
  // must rise by exactly one.
  const int loads = world.sceneLoads();
  loader->RestartLevel();
  EXPECT_EQ(world.time().timeScale, 1);
  world.StepFrames(9, 0.125f);
  EXPECT_EQ(world.sceneLoads(), loads + 1);
  EXPECT_EQ(world.activeSceneName(), "Menu");
}

TEST_F(Loader, LoadURLOpensTheAddressAfterTheDelayAndUnknownScenesLoadNothing) {
  loader->LoadURL();
  world.StepFrames(9, 0.125f);
  EXPECT_EQ(urls, std::vector<std::string>{"https://example.com/more"});
  // The count must stay as it is even after the delay has run out: an unregistered name is dropped
  // and the current scene is kept.
  loader->levelName = "NoSuchScene";
  const int loads = world.sceneLoads();
  loader->LoadLevel();
  world.StepFrames(9, 0.125f);
  EXPECT_EQ(world.sceneLoads(), loads);
}

namespace {
// Lists ChangeLane as a message, so that it can be called by name, and keeps each value it is
// sent.
struct Receiver : Component {
  std::vector<int> got;
  void ChangeLane(int v) { got.push_back(v); }
  KRV_MESSAGES(Receiver, KRV_MESSAGE(Receiver, ChangeLane))
};
}  // namespace

TEST(ButtonFunction, SendsItsMessageWithTheParameterToTheTaggedTarget) {
  World world;
  GameObject* gc = world.CreateObject("GameController");
  gc->SetTag(Korvanta::Tags::GameController);
  auto* receiver = gc->AddComponent<Receiver>();
  auto* button = world.CreateObject("Left")->AddComponent<KRVButtonFunction>();
  button->parameter = -1;
  auto* silent = world.CreateObject("Nothing")->AddComponent<KRVButtonFunction>();
  silent->mouseDownFunction = "";
  auto* lost = world.CreateObject("Lost")->AddComponent<KRVButtonFunction>();
  lost->targetTag = "NoSuchTag";
  world.Step(0.125f);
  button->ExecuteMouseDown();
  silent->ExecuteMouseDown();
  lost->ExecuteMouseDown();
  EXPECT_EQ(receiver->got, std::vector<int>{-1});
}

TEST(Pause, ResumeGivesBackTheScaleBeforeTheFirstPause) {
  struct Case {
    float scale;
    // With several pauses only the first may save the scale. If the second saved it too, it would
    // save 0 and Resume would leave the game standing. A scale of 0 before a single pause is given
    // back as 0.
    int pauses;
  } cases[] = {{1, 1}, {1, 2}, {1, 5}, {0.5f, 3}, {0, 1}};
  for (const auto& c : cases) {
    World world;
    world.time().timeScale = c.scale;
    auto* pause = world.CreateObject("Pause")->AddComponent<KRVPause>();
    // Left on, this would pause in the first frame, and the calls below would no longer include
    // the first pause.
    pause->pauseOnStart = false;
    world.Step(0.125f);
    for (int i = 0; i < c.pauses; ++i) pause->Pause();
    EXPECT_EQ(world.time().timeScale, 0);
    pause->Resume();
    EXPECT_EQ(world.time().timeScale, c.scale) << c.scale << " x" << c.pauses;
  }
}

TEST(Pause, PausesOnStartAndPicksUpAScaleSetWhilePaused) {
  World world;
  auto* pause = world.CreateObject("Pause")->AddComponent<KRVPause>();
  world.Step(0.125f);
  EXPECT_EQ(world.time().timeScale, 0);
  EXPECT_TRUE(pause->isPaused());
  world.time().timeScale = 0.75f;  // something else set the game going again
  // Still marked as paused, but the scale is no longer 0, so this Pause must save 0.75 in place of
  // the 1 saved at the start.
  pause->gameObject()->SendMessage("Pause");
  pause->gameObject()->SendMessage("Resume");
  EXPECT_EQ(world.time().timeScale, 0.75f);
}

TEST(FrameRateSetup, OneControllerSurvivesAnyNumberOfReloads) {
  {
    World world;
    world.time().vSyncCount = 1;
    world.RegisterScene("Game", [](World& w) {
      w.CreateObject("FPS")->AddComponent<FPS_Controller>();
      w.CreateObject("Level");
    });
    world.LoadSceneNow("Game");
    world.Step(0.125f);
    EXPECT_EQ(world.time().targetFrameRate, 60);
    EXPECT_EQ(world.time().vSyncCount, 0);
    FPS_Controller* first = FPS_Controller::Instance(world).get();
    ASSERT_NE(first, nullptr);
    for (int reload = 0; reload < 4; ++reload) {
      world.LoadScene("Game");
      world.StepFrames(2, 0.125f);
      EXPECT_EQ(world.FindObjectsOfType<FPS_Controller>().size(), 1u);
      EXPECT_EQ(FPS_Controller::Instance(world).get(), first);
    }
  }
  World next;
  EXPECT_EQ(FPS_Controller::Instance(next).get(), nullptr);  // a new world starts with none
}

TEST(FrameRateSetup, FrameRateOnlySetsTheTarget) {
  World world;
  world.time().vSyncCount = 1;
  world.CreateObject("FrameRate")->AddComponent<FrameRate>();
  world.Step(0.125f);
  EXPECT_EQ(world.time().targetFrameRate, 60);
  // FPS_Controller sets this to 0; FrameRate must leave it as it found it.
  EXPECT_EQ(world.time().vSyncCount, 1);
}
