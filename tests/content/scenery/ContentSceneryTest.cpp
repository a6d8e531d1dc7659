#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "content/scenery/Scenery.h"
#include "content/scenery/Sounds.h"
#include "content/scenery/StageSelectScene.h"
#include "core/MemorySettings.h"
#include "engine/Audio.h"
#include "engine/GameObject.h"
#include "engine/Rendering.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Element.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTree.h"
#include "run/GameTags.h"
#include "scenery/InfinteStarfield.h"
#include "scenery/KRVShakeCamera.h"
#include "scenery/TerrainControllerSimple.h"
#include "utilities/FPS_Controller.h"
#include "utilities/KRVToggleSound.h"

using namespace Engine;
using namespace Korvanta;
using namespace Korvanta::Content;

namespace {
struct WithSettings : testing::Test {
  // The store the test's worlds are given (World::UseSettings).
  Engine::MemorySettings settings;
};

// A flight scene as the Game scene builds it: a rig with a child "Main Camera".
void FlightScene(World& w) {
  GameObject* rig = w.CreateObject("PlayerController");
  GameObject* camera = w.CreateObject("Main Camera", rig);
  camera->SetTag(Korvanta::Tags::MainCamera);
  camera->AddComponent<Camera>();
  camera->transform().SetLocalPosition({0, 0, -7.5f});
  AddSceneryToRig(w, rig);
}
}  // namespace

TEST(SceneryClips, AreSynthesisedOnceAndTheMusicLoopsCleanly) {
  struct Case {
    AudioClipPtr clip;
    const char* name;
  } cases[] = {{Sounds::Pickup(), "Pickup"}, {Sounds::LoadLevel(), "LoadLevel"}, {Sounds::Music(), "Music"}};
  for (const auto& c : cases) {
    ASSERT_TRUE(c.clip);
    EXPECT_EQ(c.clip->name, c.name);
    EXPECT_GT(c.clip->samples().size(), 1000u);
  }
  EXPECT_EQ(Sounds::Music(), Sounds::Music());
  EXPECT_NEAR(Sounds::Music()->length(), 15.0f, 1e-3f);  // every voice spans the same 120 steps
  EXPECT_LT(std::abs(int{Sounds::Music()->samples().back()}), 300);
}

TEST(SceneryClips, TheMusicHasNoSilentGapWhereItWraps) {
  // The loop as it plays, twice over, in 10 ms windows: no stretch of them is near silent (under
  // -40 dB of the clip's own peak) for longer than the music's own shortest breaths. Its phrase
  // used to end on half a bar of rest in every voice, heard as a gap before each new round.
  const AudioClipPtr music = Sounds::Music();
  const std::vector<int16_t>& samples = music->samples();
  const size_t window = static_cast<size_t>(music->sampleRate / 100);
  ASSERT_GT(samples.size(), window * 100);
  int peak = 0;
  for (int16_t s : samples) peak = std::max(peak, std::abs(int{s}));
  const double quiet = peak * 0.01;
  size_t run = 0, longest = 0, longestEnd = 0;
  for (size_t start = 0; start < 2 * samples.size(); start += window) {
    double sum = 0;
    for (size_t i = 0; i < window; ++i) {
      const double v = samples[(start + i) % samples.size()];
      sum += v * v;
    }
    run = std::sqrt(sum / static_cast<double>(window)) < quiet ? run + 1 : 0;
    if (run > longest) longestEnd = start;
    longest = std::max(longest, run);
  }
  EXPECT_LE(longest * 10, 60u) << "a gap of " << longest * 10 << " ms ends "
                               << static_cast<double>(longestEnd % samples.size()) / music->sampleRate
                               << " s into the loop";
}

TEST_F(WithSettings, FlightSceneryStreamsShakesAndKeepsOneMusicObjectAcrossReloads) {
  World world;
  world.UseSettings(&settings);
  world.RegisterScene("Flight", FlightScene);
  world.LoadSceneNow("Flight");
  world.Step(1.0f / 60);
  auto* terrain = world.FindObjectOfType<TerrainControllerSimple>();
  ASSERT_NE(terrain, nullptr);
  EXPECT_EQ(terrain->terrainTiles.size(), 81u);
  EXPECT_EQ(terrain->terrainTiles.begin()->second->name().rfind("Ground [", 0), 0u);
  GameObject* camera = world.FindWithTag(Korvanta::Tags::MainCamera);
  ASSERT_NE(camera->GetComponent<KRVShakeCamera>(), nullptr);
  ASSERT_NE(camera->GetComponentInChildren<InfinteStarfield>(), nullptr);

  camera->SendMessage("StartShake");  // what a wall touch sends
  world.Step(1.0f / 60);
  EXPECT_NE(camera->transform().position().x, 0);

  GameObject* music = world.FindWithTag(Korvanta::Tags::Music);
  auto* source = music->GetComponent<AudioSource>();
  EXPECT_TRUE(source->isPlaying());
  auto& backend = static_cast<NullAudioBackend&>(world.audio().backend());
  for (int reload = 0; reload < 3; ++reload) {
    world.LoadScene("Flight");
    world.StepFrames(2, 1.0f / 60);
    ASSERT_EQ(world.FindGameObjectsWithTag(Korvanta::Tags::Music).size(), 1u);
    EXPECT_EQ(world.FindWithTag(Korvanta::Tags::Music), music);
  }
  EXPECT_EQ(backend.voices, 1);  // the copies that gave way never started playing

  // The toggle of this load drives the music that played on.
  auto* toggle = world.FindObjectOfType<KRVToggleSound>();
  toggle->ToggleSound();
  EXPECT_EQ(source->volume, 0);
  EXPECT_EQ(settings.GetFloat("SoundVolume", -1), 0);
  world.LoadScene("Flight");
  world.StepFrames(2, 1.0f / 60);
  EXPECT_EQ(source->volume, 0);  // the stored choice holds after a reload
}

TEST_F(WithSettings, SceneryWithoutRefsAddsOnlyTheMusic) {
  World world;
  world.UseSettings(&settings);
  SceneryObjects got;
  {
    World::BuildScope scope(world);
    got = AddScenery(world, {});
  }
  EXPECT_EQ(got.terrain, nullptr);
  EXPECT_EQ(got.shake, nullptr);
  EXPECT_EQ(got.starfield, nullptr);
  ASSERT_NE(got.music, nullptr);
  ASSERT_NE(got.soundToggle, nullptr);
  world.StepFrames(3, 1.0f / 60);
}

TEST_F(WithSettings, ACameraThatHasAShakeAndStarsKeepsThem) {
  World world;
  world.UseSettings(&settings);
  World::BuildScope scope(world);
  GameObject* camera = world.CreateObject("Main Camera");
  auto* own = camera->AddComponent<KRVShakeCamera>();
  own->shakeTime = 0.1f;
  world.CreateObject("Stars", camera)->AddComponent<InfinteStarfield>();
  SceneryRefs refs;
  refs.player = refs.camera = camera;
  SceneryObjects got = AddScenery(world, refs);
  EXPECT_EQ(got.shake, own);
  EXPECT_EQ(got.starfield, nullptr);
  EXPECT_EQ(camera->GetComponents<KRVShakeCamera>().size(), 1u);
}

namespace {
struct StageSelect : WithSettings {
  World world;
  void SetUp() override {
    world.UseSettings(&settings);
    for (const char* s : {"Game", "Demo", "AdsTest"}) world.RegisterScene(s, [](World& w) { w.CreateObject(""); });
    RegisterStageSelectScene(world);
    ASSERT_TRUE(world.LoadSceneNow(StageSelectScene));
    world.Step(1.0f / 60);
  }
  std::string Shows(const char* path) {
    GameObject* go = Ui::FindByPath(world, path);
    return go ? go->GetComponent<Ui::Text>()->text : "<missing>";
  }
  void Press(const char* path) {
    ASSERT_TRUE(Ui::EventSystem::PressCenterOf(Ui::FindByPath(world, path))) << path;
    world.Step(1.0f / 60);
  }
};
}  // namespace

TEST_F(StageSelect, PagesThroughThreeStagesWithTheButtons) {
  EXPECT_EQ(Shows("Canvas/StageName"), "TUNNEL RUN");
  EXPECT_EQ(Shows("Canvas/HighScore"), "0");
  EXPECT_EQ(Shows("Canvas/Hint"), "CLICK TO START");
  EXPECT_NE(Shows("Canvas/Tip"), "");
  Press("Canvas/Next");
  EXPECT_EQ(Shows("Canvas/StageName"), "SCREEN TOUR");
  EXPECT_EQ(settings.GetInt("CurrentStage", -1), 1);
  Press("Canvas/Next");
  EXPECT_EQ(Shows("Canvas/StageName"), "GET 3 STARS");
  // The locked stage can still be paged to; its name gives the condition and its start button is
  // off.
  EXPECT_FALSE(Ui::FindByPath(world, "Canvas/Start")->GetComponent<Ui::Button>()->interactable);
  // Paging wraps round: Next from index 2 goes to 0, and the two Prev presses below go from 0 to 2
  // and then to 1.
  Press("Canvas/Next");
  EXPECT_EQ(Shows("Canvas/StageName"), "TUNNEL RUN");
  Press("Canvas/Prev");
  Press("Canvas/Prev");
  EXPECT_EQ(Shows("Canvas/StageName"), "SCREEN TOUR");
  Press("Canvas/Start");
  // One more frame lets the scene change asked for by the button take place.
  world.Step(1.0f / 60);
  EXPECT_EQ(world.activeSceneName(), "Demo");
}

TEST_F(StageSelect, EarnedStarsUnlockTheThirdStageAndFillTheBar) {
  // The scores and the stage index are written before the load, so the scene opens directly on the
  // third stage, index 2.
  settings.SetFloat("GameHighScore", 250);
  settings.SetFloat("DemoHighScore", 100);
  settings.SetInt("CurrentStage", 2);
  world.LoadScene(StageSelectScene);
  world.StepFrames(2, 1.0f / 60);
  EXPECT_EQ(Shows("Canvas/StageName"), "AD TEST");
  EXPECT_TRUE(Ui::FindByPath(world, "Canvas/Start")->GetComponent<Ui::Button>()->interactable);
  // Next wraps from the third stage to the first, whose own high score and stars are then shown.
  Press("Canvas/Next");
  EXPECT_EQ(Shows("Canvas/HighScore"), "250");
  EXPECT_FLOAT_EQ(Ui::Rt(Ui::FindByPath(world, "Canvas/StarBarBack/StarBar"))->sizeDelta.x, 160);  // 2 of 3
}

TEST_F(StageSelect, ReloadsKeepOneFrameRateControllerAndOneMusicObject) {
  for (int i = 0; i < 3; ++i) {
    world.LoadScene(StageSelectScene);
    world.StepFrames(2, 1.0f / 60);
  }
  EXPECT_EQ(world.FindObjectsOfType<FPS_Controller>().size(), 1u);
  EXPECT_EQ(world.FindGameObjectsWithTag(Korvanta::Tags::Music).size(), 1u);
  EXPECT_EQ(world.time().targetFrameRate, 60);
  EXPECT_EQ(world.time().vSyncCount, 0);
  Press("Canvas/Sound");
  EXPECT_EQ(settings.GetFloat("SoundVolume", -1), 0);
  EXPECT_EQ(world.FindWithTag(Korvanta::Tags::Music)->GetComponent<AudioSource>()->volume, 0);
}
