#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/services/AdRecorder.h"
#include "engine/services/LocalAdNetwork.h"
#include "engine/services/LocalAdOverlay.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Element.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTree.h"

using namespace Engine;

namespace {
class LocalAdOverlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Ui::Screen::Of(world).SetSize(1080, 1920);
    world.RegisterScene("S", [](World& w) {
      w.CreateObject("Level");
      Ui::EnsureEventSystem(w);
    });
    world.LoadSceneNow("S");
    LocalAdSettings s;
    s.loadSeconds = 0.5f;
    s.rewardedSeconds = 3;
    s.interstitialSeconds = 2;
    network = std::make_shared<LocalAdNetwork>(s);
    network->presenter = &LocalAdOverlay::Attach;
    recorder = std::make_unique<AdRecorder>(network->notifications);
    network->AttachTo(world);
    network->Init("test-app-key");
    world.StepSeconds(1);
  }
  GameObject* At(const char* path) { return Ui::FindByPath(world, path); }
  bool Shown(const char* path) { return Ui::IsShownElement(At(path)); }
  std::string TextAt(const char* path) { return At(path)->GetComponent<Ui::Text>()->text; }
  bool Press(const char* path) {
    bool pressed = Ui::EventSystem::PressCenterOf(At(path));
    world.StepFrames(2);
    return pressed;
  }
  World world;
  std::shared_ptr<LocalAdNetwork> network;
  std::unique_ptr<AdRecorder> recorder;
};
}  // namespace

TEST_F(LocalAdOverlayTest, RewardedVideoCountsDownAndClosesByItsButton) {
  EXPECT_FALSE(Shown("TestAds/Canvas")) << "nothing on screen while no ad is up";
  network->ShowRewardedVideo("DefaultRewardedVideo");
  world.StepFrames(1);
  ASSERT_TRUE(Shown("TestAds/Canvas/Advert"));
  EXPECT_EQ(TextAt("TestAds/Canvas/Advert/Title"), "Rewarded test video");
  EXPECT_EQ(TextAt("TestAds/Canvas/Advert/Countdown"), "Reward in 3");
  world.StepSeconds(1.1f);
  EXPECT_EQ(TextAt("TestAds/Canvas/Advert/Countdown"), "Reward in 2");
  world.StepSeconds(2);
  EXPECT_EQ(TextAt("TestAds/Canvas/Advert/Countdown"), "Reward earned");
  EXPECT_FALSE(Shown("TestAds/Canvas/Advert/Ring"));

  world.LoadScene("S");  // the overlay survives scene loads and finds the new scene's presses
  world.StepFrames(1);
  EXPECT_TRUE(Press("TestAds/Canvas/Advert/Close"));
  EXPECT_FALSE(Shown("TestAds/Canvas/Advert"));
  EXPECT_EQ(recorder->Take(), "rAvailable rUnavailable rOpened rStarted rEnded rRewarded:DefaultRewardedVideo rClosed");
}

TEST_F(LocalAdOverlayTest, InterstitialCloseButtonWaitsForItsCountdown) {
  network->LoadInterstitial();
  world.StepSeconds(1);
  network->ShowInterstitial();
  world.StepFrames(1);
  EXPECT_EQ(TextAt("TestAds/Canvas/Advert/Countdown"), "Close in 2");
  EXPECT_FALSE(At("TestAds/Canvas/Advert/Close")->GetComponent<Ui::Button>()->IsInteractable());
  Press("TestAds/Canvas/Advert/Close");
  Press("TestAds/Canvas/Advert/Body");
  EXPECT_EQ(network->screen(), LocalAdNetwork::Screen::Interstitial);
  world.StepSeconds(2);
  Press("TestAds/Canvas/Advert/Close");
  EXPECT_EQ(network->screen(), LocalAdNetwork::Screen::None);
  EXPECT_EQ(recorder->Take(), "rAvailable iReady iOpened iShown iClicked iClosed");
}

TEST_F(LocalAdOverlayTest, BannerSitsAtTheBottomAndOpensItsPage) {
  network->LoadBanner(BannerSize::Smart, BannerPosition::Bottom);
  world.StepSeconds(1);
  ASSERT_TRUE(Shown("TestAds/Canvas/Banner"));
  Ui::Rect r = Ui::Rt(At("TestAds/Canvas/Banner"))->pixelRect();
  EXPECT_FLOAT_EQ(r.yMax(), 1920.0f);
  EXPECT_FLOAT_EQ(r.width, 1080.0f);
  // 50 points; the screen keeps the reference height above it, so a point is 1920 / 690 pixels.
  EXPECT_FLOAT_EQ(r.height, 50 * 1920.0f / 690);
  EXPECT_FLOAT_EQ(Ui::Screen::Of(world).bottomBand(), 50.0f);
  Press("TestAds/Canvas/Banner");
  EXPECT_TRUE(Shown("TestAds/Canvas/Advert"));
  EXPECT_FALSE(Shown("TestAds/Canvas/Banner"));
  Press("TestAds/Canvas/Advert/Close");
  EXPECT_TRUE(Shown("TestAds/Canvas/Banner"));
  EXPECT_EQ(recorder->Take(), "rAvailable bLoaded bClicked bPresented bDismissed");
}

TEST_F(LocalAdOverlayTest, TheBannerKeepsItsBandClearOfTheOtherCanvasesWhileItIsShown) {
  auto* game = Ui::CreateCanvas(world, "Game", 0);
  auto area = [&] { return game->GetComponent<Ui::Canvas>()->area(); };
  EXPECT_EQ(Ui::Screen::Of(world).bottomBand(), 0.0f);
  EXPECT_FLOAT_EQ(area().yMax(), 640.0f) << "no banner: the whole screen";

  network->LoadBanner(BannerSize::Smart, BannerPosition::Bottom);
  world.StepSeconds(1);
  EXPECT_EQ(Ui::Screen::Of(world).bottomBand(), 50.0f);
  EXPECT_FLOAT_EQ(area().yMax(), Ui::Screen::Of(world).heightPoints() - 50);
  EXPECT_GE(area().height, Ui::Screen::kReferenceHeight) << "the reference height is left above the banner";
  Press("TestAds/Canvas/Banner");
  EXPECT_EQ(Ui::Screen::Of(world).bottomBand(), 50.0f) << "behind the banner's page nothing moves";
  Press("TestAds/Canvas/Advert/Close");

  network->HideBanner();
  world.StepFrames(1);
  EXPECT_EQ(Ui::Screen::Of(world).bottomBand(), 0.0f);
  network->DisplayBanner();
  world.StepFrames(1);
  EXPECT_EQ(Ui::Screen::Of(world).bottomBand(), 50.0f);
  world.Destroy(world.Find("TestAds"));
  world.StepFrames(1);
  EXPECT_EQ(Ui::Screen::Of(world).bottomBand(), 0.0f) << "a band with no banner in it is not kept";
}
