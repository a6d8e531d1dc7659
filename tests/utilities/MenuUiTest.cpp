#include <gtest/gtest.h>

#include <map>

#include "core/MemorySettings.h"
#include "engine/Audio.h"
#include "engine/GameObject.h"
#include "engine/PlatformInfo.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Element.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "run/GameTags.h"
#include "utilities/KRVRandomText.h"
#include "utilities/KRVSelectButton.h"
#include "utilities/KRVStageSelector.h"
#include "utilities/KRVTextByPlatform.h"
#include "utilities/KRVToggleSound.h"

using namespace Engine;
using namespace Korvanta;

namespace {
struct WithSettings : testing::Test {
  // The store the test's worlds are given (World::UseSettings).
  Engine::MemorySettings settings;
};

struct ToggleSound : WithSettings {
  std::unique_ptr<World> world;
  AudioSource* source = nullptr;
  KRVToggleSound* toggle = nullptr;
  Ui::Image* image = nullptr;
  // One launch of the app: a sound object and the toggle button.
  void Launch(float sourceVolume = 1) {
    toggle = nullptr;
    world.reset();
    world = std::make_unique<World>();
    world->UseSettings(&settings);
    World::BuildScope scope(*world);
    GameObject* gc = world->CreateObject("GameController");
    gc->SetTag(Korvanta::Tags::GameController);
    source = gc->AddComponent<AudioSource>();
    source->volume = sourceVolume;
    GameObject* button = Ui::CreateElement(*world, "Sound", nullptr);
    image = button->AddComponent<Ui::Image>();
    image->material = std::make_shared<Material>();
    image->material->color = Color(0.2f, 0.4f, 0.6f, 1);
    toggle = button->AddComponent<KRVToggleSound>();
  }
};
}  // namespace

TEST_F(ToggleSound, FirstLaunchTakesTheSourcesVolumeAndStoresIt) {
  Launch(0.3f);
  // Launch steps no frame, so the toggle has read, applied and stored its state by the time Launch
  // returns.
  EXPECT_FLOAT_EQ(toggle->currentState, 0.3f);
  EXPECT_FLOAT_EQ(settings.GetFloat("SoundVolume", -1), 0.3f);
  EXPECT_EQ(image->color, Color(0.2f, 0.4f, 0.6f, 0.5f));
  toggle->ToggleSound();
  // Toggling takes the state from 1, 1 - 0.3 = 0.7, so it swaps full and silent only when it
  // starts from one of them.
  EXPECT_FLOAT_EQ(toggle->currentState, 0.7f);
  EXPECT_FLOAT_EQ(source->volume, 0.7f);
}

TEST_F(ToggleSound, TheLastChoiceHoldsAtTheNextLaunch) {
  Launch();
  EXPECT_EQ(toggle->currentState, 1);
  EXPECT_EQ(image->color.a, 1);
  toggle->gameObject()->SendMessage("ToggleSound");
  EXPECT_EQ(settings.GetFloat("SoundVolume", -1), 0);
  // The new source starts at volume 1, yet the stored 0 wins and is written to it. The source's
  // own volume counts only when nothing is stored.
  Launch();
  EXPECT_EQ(toggle->currentState, 0);
  EXPECT_EQ(source->volume, 0);
  EXPECT_EQ(image->color.a, 0.5f);
  toggle->ToggleSound();
  toggle->ToggleSound();
  toggle->ToggleSound();
  EXPECT_EQ(toggle->currentState, 1);
  EXPECT_EQ(settings.GetFloat("SoundVolume", -1), 1);
}

TEST_F(ToggleSound, DamagedStoredValuesAndAMissingSoundObjectAreSurvived) {
  struct Case {
    float stored;
    float want;
  } cases[] = {{NAN, 1}, {INFINITY, 1}, {7, 1}, {-2, 0}, {0.25f, 0.25f}};
  for (const auto& c : cases) {
    settings.SetFloat("SoundVolume", c.stored);
    Launch();
    EXPECT_EQ(toggle->currentState, c.want) << c.stored;
  }
  settings.SetString("SoundVolume", "loud");  // another type reads as absent
  Launch(0.6f);
  EXPECT_FLOAT_EQ(toggle->currentState, 0.6f);

  World bare;
  bare.UseSettings(&settings);
  auto* lonely = Ui::CreateElement(bare, "Sound", nullptr)->AddComponent<KRVToggleSound>();
  lonely->ToggleSound();  // no image, no sound object: still stores the state
  lonely->StartSound();
  EXPECT_EQ(settings.GetFloat("SoundVolume", -1), 1 - 0.6f);
}

TEST_F(ToggleSound, StartSoundPlaysTheSoundObjectsOwnClip) {
  Launch();
  auto clip = std::make_shared<AudioClip>();
  clip->name = "music";
  source->clip = clip;
  toggle->StartSound();
  EXPECT_TRUE(source->isPlaying());
}

namespace {
struct Selector : WithSettings {
  World world;
  KRVStageSelector* selector = nullptr;
  Ui::Button *next = nullptr, *prev = nullptr, *start = nullptr;
  Ui::Text *label = nullptr, *score = nullptr;
  Ui::RectTransform* bar = nullptr;

  void SetUp() override {
    world.UseSettings(&settings);
    for (const char* s : {"Level1", "Level2", "Level3"})
      world.RegisterScene(s, [](World& w) { w.CreateObject("Level"); });
  }
  void Build(std::vector<float> highscores, std::vector<int> unlocks) {
    for (size_t i = 0; i < highscores.size(); ++i)
      if (highscores[i] != 0) settings.SetFloat("Level" + std::to_string(i + 1) + "HighScore", highscores[i]);
    World::BuildScope scope(world);
    GameObject* canvas = Ui::CreateCanvas(world, "Canvas");
    auto button = [&](const char* name) { return Ui::CreateElement(world, name, canvas)->AddComponent<Ui::Button>(); };
    next = button("Next"), prev = button("Prev"), start = button("Start");
    label = Ui::CreateElement(world, "Label", canvas)->AddComponent<Ui::Text>();
    score = Ui::CreateElement(world, "Score", canvas)->AddComponent<Ui::Text>();
    bar = Ui::Rt(Ui::CreateElement(world, "Bar", canvas));
    bar->sizeDelta = {300, 20};
    selector = world.CreateObject("Selector")->AddComponent<KRVStageSelector>();
    for (size_t i = 0; i < unlocks.size(); ++i)
      selector->stages.push_back({"STAGE " + std::to_string(i + 1), "Level" + std::to_string(i + 1), 0, unlocks[i]});
    selector->buttonNextStage = next, selector->buttonPrevStage = prev, selector->buttonStartGame = start;
    selector->starTextObject = label, selector->highScoreText = score, selector->starBar = bar;
    selector->startText = "CHOOSE";
  }
};
}  // namespace

TEST_F(Selector, StarsFromHighScores) {
  Build({}, {});
  struct Case {
    float score;
    int stars;
  } cases[] = {{0, 0}, {99, 0}, {100, 1}, {250, 2}, {1000, 3}, {-50, 0}, {NAN, 0}};
  for (const auto& c : cases) EXPECT_EQ(selector->StarsFor(c.score), c.stars) << c.score;
  // A price of zero must give no stars rather than divide by it.
  selector->scoreForStar = 0;
  EXPECT_EQ(selector->StarsFor(500), 0);
}

TEST_F(Selector, PagingWrapsStoresAndShowsTheStage) {
  Build({250, 12.5f, 0}, {0, 0, 0});
  world.Step(0.125f);
  // Only the 250 earns stars, two of them; 12.5 is below the first hundred.
  EXPECT_EQ(selector->totalStars, 2);
  EXPECT_EQ(selector->currentStage, 0);
  EXPECT_EQ(label->text, "STAGE 1");
  EXPECT_EQ(score->text, "250");
  EXPECT_EQ(bar->sizeDelta, Vec2(200, 20));  // two of three stars on a bar 300 wide

  // The buttons are pressed through onClick, which also shows that the selector has attached its
  // own handlers to them.
  prev->onClick.Invoke();  // back from the first is the last
  EXPECT_EQ(selector->currentStage, 2);
  EXPECT_EQ(settings.GetInt("CurrentStage", -1), 2);
  EXPECT_EQ(bar->sizeDelta, Vec2(0, 20));
  next->onClick.Invoke();  // forward from the last is the first
  next->onClick.Invoke();
  EXPECT_EQ(selector->currentStage, 1);
  EXPECT_EQ(settings.GetInt("CurrentStage", -1), 1);
  EXPECT_EQ(score->text, "12.5");
  EXPECT_EQ(label->text, "STAGE 2");
}

TEST_F(Selector, LockedStageAsksForStarsAndCannotStart) {
  settings.SetInt("CurrentStage", 1);
  // The scores earn 1 + 2 + 0 = 3 stars. The second stage needs 5, so its label asks for the
  // missing 2, not for the whole price.
  Build({100, 200, 0}, {0, 5, 3});
  world.Step(0.125f);
  EXPECT_EQ(selector->totalStars, 3);
  EXPECT_EQ(selector->currentStage, 1);  // the stage last shown
  EXPECT_EQ(label->text, "GET 2 STARS");
  EXPECT_FALSE(start->interactable);
  next->onClick.Invoke();
  EXPECT_EQ(label->text, "STAGE 3");  // 3 stars are enough for the third
  EXPECT_TRUE(start->interactable);
  // The load is only asked for here; the scene changes in the next step.
  start->onClick.Invoke();
  world.Step(0.125f);
  EXPECT_EQ(world.activeSceneName(), "Level3");
}

TEST_F(Selector, AStoredStageBeyondTheListLandsOnARealOne) {
  settings.SetInt("CurrentStage", 9);
  Build({}, {0, 0, 0});
  world.Step(0.125f);
  // Index 9 lies outside a list of three, so it has to be brought into range before a stage is
  // read with it.
  EXPECT_EQ(selector->currentStage, 0);
  EXPECT_EQ(label->text, "STAGE 1");
}

TEST_F(Selector, DamagedStoredHighScoresShowAsTheNearestScore) {
  struct Case {
    float stored, read;
  } cases[] = {{NAN, 0}, {-5, 0}, {-INFINITY, 0}, {INFINITY, 2147483520.0f}, {3e38f, 2147483520.0f}, {12.5f, 12.5f}};
  for (const auto& c : cases) EXPECT_EQ(KRVStageSelector::StoredHighScore(c.stored), c.read) << c.stored;
  // As the player sees it: a number, and the stage can be played.
  Build({NAN, -5}, {0, 0});
  world.Step(0.125f);
  EXPECT_EQ(score->text, "0");
  EXPECT_TRUE(start->interactable);
  next->onClick.Invoke();
  EXPECT_EQ(score->text, "0");
  start->onClick.Invoke();
  world.Step(0.125f);
  EXPECT_EQ(world.activeSceneName(), "Level2");
}

TEST_F(Selector, WithoutStagesOrElementsNothingBreaks) {
  World::BuildScope scope(world);
  auto* bare = world.CreateObject("Selector")->AddComponent<KRVStageSelector>();
  world.Step(0.125f);
  // With no stages there is no index to wrap to, so paging and starting must both return without
  // touching the list.
  bare->ChangeStage(1);
  bare->StartGame();
  bare->stages.push_back({"ONLY", "Level1", 0, 0});
  // One step back from 0 in a list of one wraps to 0 again.
  bare->ChangeStage(-1);
  EXPECT_EQ(bare->currentStage, 0);
}

TEST(PlatformText, ChoosesTheTextForTheDevice) {
  struct Case {
    PlatformKind kind;
    const char* want;
  } cases[] = {{PlatformKind::Desktop, "CLICK TO START"},
               {PlatformKind::Phone, "TAP TO START"},
               {PlatformKind::Console, "PRESS 'A' TO START"},
               {PlatformKind::Other, "as set"}};
  for (const auto& c : cases) {
    // Set before the World is stepped, since the component picks its text when it starts. A kind
    // without a text of its own leaves the label as it was.
    PlatformInfo::SetKind(c.kind);
    World world;
    GameObject* go = Ui::CreateElement(world, "Hint", nullptr);
    go->AddComponent<Ui::Text>()->text = "as set";
    go->AddComponent<KRVTextByPlatform>();
    world.Step(0.125f);
    EXPECT_EQ(go->GetComponent<Ui::Text>()->text, c.want);
  }
  // The kind is shared by the whole process, so later tests would otherwise run as the last case's
  // device.
  PlatformInfo::SetKind(PlatformKind::Desktop);
}

TEST(RandomText, PicksEveryEntrySometimesAndLeavesAnEmptyListAlone) {
  std::map<std::string, int> seen;
  // The fixed seed makes the draws the same on every run, so the counts below can't fail by
  // chance.
  World world(5);
  for (int i = 0; i < 60; ++i) {
    GameObject* go = Ui::CreateElement(world, "Tip", nullptr);
    go->AddComponent<Ui::Text>()->text = "unchanged";
    go->AddComponent<KRVRandomText>()->textList = {"a", "b", "c"};
  }
  GameObject* empty = Ui::CreateElement(world, "Empty", nullptr);
  empty->AddComponent<Ui::Text>()->text = "unchanged";
  empty->AddComponent<KRVRandomText>();
  world.Step(0.125f);
  for (auto* go : world.roots())
    if (go->name() == "Tip") ++seen[go->GetComponent<Ui::Text>()->text];
  // Exactly three texts also means that no label kept "unchanged", which would be a fourth.
  EXPECT_EQ(seen.size(), 3u);
  // Sixty draws over three entries average 20 each, so more than 5 is a loose bound that still
  // catches an entry hardly ever picked.
  for (auto& [text, n] : seen) EXPECT_GT(n, 5) << text;
  EXPECT_EQ(empty->GetComponent<Ui::Text>()->text, "unchanged");
}

TEST(SelectButton, SelectsItsButtonWheneverEnabled) {
  World world;
  Ui::EnsureEventSystem(world);
  GameObject* canvas = Ui::CreateCanvas(world, "Canvas");
  GameObject* play = Ui::CreateElement(world, "Play", canvas);
  play->AddComponent<Ui::Button>();
  GameObject* other = Ui::CreateElement(world, "Other", canvas);
  GameObject* menu = Ui::CreateElement(world, "Menu", canvas);
  menu->SetActive(false);
  menu->AddComponent<KRVSelectButton>()->selectedButton = play;
  auto* events = Ui::EventSystem::Current(world);
  ASSERT_NE(events, nullptr);
  EXPECT_EQ(events->currentSelectedGameObject(), nullptr);
  menu->SetActive(true);
  EXPECT_EQ(events->currentSelectedGameObject(), play);
  events->SetSelectedGameObject(other);
  menu->SetActive(false);
  menu->SetActive(true);
  EXPECT_EQ(events->currentSelectedGameObject(), play);
}
