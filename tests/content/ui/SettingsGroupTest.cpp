// The menu's settings popup in the built Game scene: every choice pressed through the UI is
// stored, applied at once, and applied again when the scene is loaded the next time.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ads/AdsManager.h"
#include "content/GameSceneRig.h"
#include "content/ui/DragFeel.h"
#include "core/Settings.h"
#include "engine/Audio.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/World.h"
#include "engine/services/LocalAdNetwork.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTree.h"
#include "run/GameTags.h"
#include "run/KRVGameController.h"
#include "scenery/KRVShakeCamera.h"
#include "screens/MainMenu.h"

namespace {

constexpr float kFrame = 1.0f / 60;
namespace Tuning = Korvanta::Content::Tuning;
namespace Settings = Engine::Settings;

// Builds the Game scene with in-memory settings and finds the popup's parts by path. The accessors
// look their objects up on every call, because a reload replaces the menu and the shake camera; a
// pointer taken before it may no longer be valid.
struct MenuScene : SceneRig::GameSceneRig {
  explicit MenuScene(std::vector<std::string> config = {}) : GameSceneRig(std::move(config), ":memory:") {}
  Engine::GameObject* Part(const std::string& path) const {
    return Engine::Ui::FindByPath(*w, "Canvas/MainMenu/Settings/" + path);
  }
  // Opens the popup when it is closed, then presses the button.
  void Press(const std::string& path) {
    // Pressing the settings button while the popup is open could close it, so it is pressed only
    // when the popup is hidden. The frame after it lets the popup open before the wanted button is
    // pressed.
    if (!Part("SettingsOpen")->activeInHierarchy()) {
      ASSERT_TRUE(Engine::Ui::EventSystem::PressCenterOf(Part("ButtonSettings")));
      w->StepFrames(1, kFrame);
    }
    auto* button = Part("SettingsOpen/" + path);
    ASSERT_NE(button, nullptr) << path;
    ASSERT_TRUE(Engine::Ui::EventSystem::PressCenterOf(button)) << path;
    w->StepFrames(1, kFrame);
  }
  std::string Caption(const std::string& path) const {
    auto* go = Part("SettingsOpen/" + path);
    // Buttons carry their caption in a child named "Text", while "Drag/Value" is a text itself, so
    // the child is used only if there is one.
    if (go && go->Find("Text")) go = go->Find("Text");
    auto* text = go ? go->GetComponent<Engine::Ui::Text>() : nullptr;
    return text ? text->text : "<none>";
  }
  // The element must exist and have a Button; nothing here guards against a wrong path.
  bool Interactable(const std::string& path) const {
    return Part("SettingsOpen/" + path)->GetComponent<Engine::Ui::Button>()->interactable;
  }
  Canvases::MainMenu* menu() const { return w->FindObjectOfType<Canvases::MainMenu>(true); }
  Engine::AudioSource* music() const {
    auto* go = w->FindWithTag(Korvanta::Tags::Music);
    return go ? go->GetComponent<Engine::AudioSource>() : nullptr;
  }
  Korvanta::KRVShakeCamera* shake() const { return w->FindObjectOfType<Korvanta::KRVShakeCamera>(true); }
  // The settings store stays in place across the load, so what the new scene shows comes from the
  // stored values.
  void Reload() {
    w->LoadScene("Game");
    w->StepFrames(5, kFrame);
  }
};

}  // namespace

TEST(SettingsGroup, MusicButtonSilencesTheMusicAndTheChoiceHoldsOverReloads) {
  MenuScene s;
  auto* source = s.music();
  ASSERT_NE(source, nullptr);
  ASSERT_TRUE(source->isPlaying());
  EXPECT_EQ(source->volume, 1);
  EXPECT_EQ(s.Caption("Music"), "MUSIC ON");

  s.Press("Music");
  EXPECT_FALSE(s.menu()->musicStatus);
  EXPECT_EQ(s.Caption("Music"), "MUSIC OFF");
  EXPECT_EQ(source->volume, 0);
  EXPECT_TRUE(source->isPlaying()) << "the loop goes on silently, so switching back does not restart it";
  EXPECT_EQ(s.w->settings().GetFloat("SoundVolume", -1), 0);

  for (int load = 0; load < 2; ++load) {
    SCOPED_TRACE(load);
    s.Reload();
    EXPECT_EQ(s.music(), source) << "the first music survives";
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->volume, 0);
    EXPECT_FALSE(s.menu()->musicStatus) << "the new menu was brought in line through its own toggle";
    EXPECT_EQ(s.Caption("Music"), "MUSIC OFF");
  }

  s.Press("Music");
  EXPECT_TRUE(s.menu()->musicStatus);
  EXPECT_EQ(s.Caption("Music"), "MUSIC ON");
  EXPECT_EQ(source->volume, 1);
  EXPECT_EQ(s.w->settings().GetFloat("SoundVolume", -1), 1);
  s.Reload();
  EXPECT_TRUE(s.menu()->musicStatus);
  EXPECT_EQ(source->volume, 1);
}

TEST(SettingsGroup, NoAdsSwitchesInterstitialsAndTheBannerOffForGoodButKeepsRewardedVideos) {
  MenuScene s({"ads.androidAppKey=test-key", "ads.loadSeconds=0"});
  auto* ads = Korvanta::AdsManager::adsManager(*s.w).get();
  ASSERT_NE(ads, nullptr);
  auto* network = dynamic_cast<Engine::LocalAdNetwork*>(ads->network());
  ASSERT_NE(network, nullptr);
  EXPECT_EQ(s.Caption("NoAds"), "NO ADS");
  EXPECT_EQ(s.w->settings().GetInt("noAds", 0), 0) << "ads are on by default";
  s.w->StepSeconds(11, kFrame);
  ASSERT_TRUE(network->bannerShown()) << "the banner comes a moment after the menu";
  ASSERT_TRUE(ads->IsInterstitialVideoAvailable());

  s.Press("NoAds");
  EXPECT_FALSE(network->bannerShown()) << "the banner on screen goes at once";
  EXPECT_EQ(s.w->settings().GetInt("noAds", 0), 1);
  EXPECT_EQ(s.Caption("NoAds"), "ADS OFF");
  EXPECT_FALSE(s.Interactable("NoAds")) << "a choice for good: nothing turns the ads back on";

  const auto before = network->counters();
  for (int load = 0; load < 4; ++load) {
    SCOPED_TRACE(load);
    s.Reload();  // the interstitial pacing runs on every load and the banner comes later
    s.w->StepSeconds(11, kFrame);
    EXPECT_EQ(s.Caption("NoAds"), "ADS OFF");
    EXPECT_FALSE(s.Interactable("NoAds"));
    ads->LoadBanner();
    ads->ShowBanner();
    ads->ShowInterstitialVideo();
    s.w->StepFrames(2, kFrame);
    EXPECT_FALSE(network->bannerShown());
    EXPECT_NE(network->screen(), Engine::LocalAdNetwork::Screen::Interstitial);
  }
  EXPECT_EQ(network->counters().interstitialsShown, before.interstitialsShown);
  EXPECT_EQ(network->counters().bannerLoads, before.bannerLoads);

  ASSERT_TRUE(ads->IsRewardedVideoAvailable());
  ads->ShowRewardedVideo(Korvanta::AdsManager::kDefaultRewardedPlacement);
  s.w->StepFrames(1, kFrame);
  EXPECT_EQ(network->screen(), Engine::LocalAdNetwork::Screen::RewardedVideo);
}

TEST(SettingsGroup, DragSensitivityStepsAreStoredAppliedAtOnceAndOnTheNextLoad) {
  MenuScene s;
  EXPECT_EQ(s.Caption("Drag/Value"), "100%");
  EXPECT_FLOAT_EQ(s.w->input().sensitivity(), Tuning::kDragSensitivity);

  struct Case {
    const char* button;
    int presses;
    const char* shown;
    int percent;
    bool lessOn, moreOn;
  } cases[] = {
      {"Drag/More", 1, "120%", 120, true, true},
      {"Drag/More", 5, "200%", 200, true, false},  // stops at the top step
      {"Drag/Less", 2, "140%", 140, true, true},
      {"Drag/Less", 9, "50%", 50, false, true},  // stops at the bottom step
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.button) + " x" + std::to_string(c.presses));
    for (int i = 0; i < c.presses; ++i)
      if (s.Interactable(c.button)) s.Press(c.button);
    const float expected = Tuning::kDragSensitivity * static_cast<float>(c.percent) / 100;
    EXPECT_EQ(s.Caption("Drag/Value"), c.shown);
    EXPECT_FLOAT_EQ(s.w->input().sensitivity(), expected);
    EXPECT_FLOAT_EQ(s.w->settings().GetFloat("dragSensitivity", 0), expected);
    EXPECT_EQ(s.Interactable("Drag/Less"), c.lessOn);
    EXPECT_EQ(s.Interactable("Drag/More"), c.moreOn);
  }

  s.Reload();
  EXPECT_EQ(s.Caption("Drag/Value"), "50%");
  EXPECT_FLOAT_EQ(s.w->input().sensitivity(), Tuning::kDragSensitivity * 0.5f);

  // A value stored by hand between steps shows as the nearest step; a step moves from there.
  s.w->settings().SetFloat("dragSensitivity", Tuning::kDragSensitivity * 1.03f);
  s.Reload();
  EXPECT_EQ(s.Caption("Drag/Value"), "100%");
  s.Press("Drag/More");
  EXPECT_FLOAT_EQ(s.w->input().sensitivity(), Tuning::kDragSensitivity * 1.2f);
}

TEST(SettingsGroup, ReducedShakeWeakensEveryShakeAndHoldsOverReloads) {
  MenuScene s;
  auto full = s.shake()->strengthDefault;
  ASSERT_GT(full.x, 0);
  EXPECT_EQ(s.Caption("Shake"), "SHAKE: FULL");

  s.Press("Shake");
  EXPECT_EQ(s.Caption("Shake"), "SHAKE: LOW");
  EXPECT_EQ(s.w->settings().GetInt("reducedShake", 0), 1);
  const float low = full.x * 0.3f;
  EXPECT_FLOAT_EQ(s.shake()->strengthDefault.x, low);
  s.shake()->StartShake();
  EXPECT_FLOAT_EQ(s.shake()->strength.x, low);
  EXPECT_FLOAT_EQ(s.shake()->strength.y, full.y * 0.3f);

  s.Reload();
  EXPECT_EQ(s.Caption("Shake"), "SHAKE: LOW");
  EXPECT_FLOAT_EQ(s.shake()->strengthDefault.x, low);
  s.shake()->StartShake();
  EXPECT_FLOAT_EQ(s.shake()->strength.x, low);

  s.Press("Shake");
  EXPECT_EQ(s.Caption("Shake"), "SHAKE: FULL");
  EXPECT_EQ(s.w->settings().GetInt("reducedShake", 1), 0);
  EXPECT_FLOAT_EQ(s.shake()->strengthDefault.x, full.x);
  s.shake()->StartShake();
  EXPECT_FLOAT_EQ(s.shake()->strength.x, full.x);
}

TEST(SettingsGroup, ADamagedDragSensitivityReadsAsTheNearestStepAndThePlaneStaysSteerable) {
  struct Case {
    float stored;
    const char* shown;
    int percent;
  } cases[] = {
      {INFINITY, "200%", 200},
      {-INFINITY, "50%", 50},
      {NAN, "100%", 100},
      {0, "50%", 50},
      {-3, "50%", 50},
      {1e30f, "200%", 200},
      {Tuning::kDragSensitivity * 1.9f, "200%", 200},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.stored));
    EXPECT_EQ(Tuning::kDragSteps[static_cast<size_t>(Tuning::DragStepOf(c.stored))], c.percent);
    MenuScene s;
    s.w->settings().SetFloat("dragSensitivity", c.stored);
    s.Reload();
    const float inUse = Tuning::kDragSensitivity * static_cast<float>(c.percent) / 100;
    EXPECT_EQ(s.Caption("Drag/Value"), c.shown);  // the value in use, not the stored one
    EXPECT_FLOAT_EQ(s.w->input().sensitivity(), inUse);

    // A drag of 60 points rolls the plane by the step's amount.
    ASSERT_NO_FATAL_FAILURE(s.Start());
    s.Drag(100, 400, 60, 0, 6);
    s.w->StepFrames(119, kFrame);  // 120 frames after the lift with the one Drag steps
    const float wanted = 60 * inUse * Korvanta::KRVGameController::kRollPerAxisUnit;
    EXPECT_NEAR(s.Roll(), wanted, 0.05f * wanted);
  }
}
