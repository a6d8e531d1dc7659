// The game stands still behind every full-screen advertisement and ad page: game time, the
// run, the revive countdown and routines wait while it is up, and go on when it closes.

#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "run/MetaFixture.h"

using namespace MetaTest;

namespace {

// Counts the frames a routine of the game's runs in.
struct Ticker : Engine::Component {
  int frames = 0;
  void Start() override { StartRoutine(Count()); }
  Korvanta::Routine Count() {
    for (;;) {
      ++frames;
      co_await Engine::WaitForNextFrame{};
    }
  }
};

class AdPause : public MetaFixture {
 protected:
  // Belongs to the world of the current launch, so every launch has to set it again before Now()
  // reads it.
  Ticker* ticker = nullptr;

  // Leaves the menu up with the banner showing, a rewarded video ready and an interstitial
  // requested, so that a test can open any of the three.
  void LaunchWithBanner() {
    Launch();
    ticker = world->CreateObject("Ticker")->AddComponent<Ticker>();
    ads()->LoadBanner();
    network->LoadInterstitial();
    WaitForVideo();
    Frames(10);
    ASSERT_TRUE(Shown("TestAds/Canvas/Banner"));
  }

  struct Clock {
    double time;
    int routineFrames;
    float planeZ;
    float reviveFill;
  };
  // Works only after LaunchWithBanner(), as it reads through `ticker`. It reads the countdown's
  // fill in mid-run too, when no revive is on offer.
  Clock Now() const {
    auto* fill = At("Canvas/GameOver/Revive/Panel/fill")->GetComponent<Engine::Ui::Image>();
    return {world->time().time, ticker->frames, gc()->playerController->transform().position().z, fill->fillAmount()};
  }
  // `a` is the earlier snapshot. There is no tolerance beyond float rounding: a single frame let
  // through behind the page fails the check.
  void ExpectStill(const Clock& a, const Clock& b, const char* what) {
    EXPECT_DOUBLE_EQ(b.time, a.time) << what << ": game time";
    EXPECT_EQ(b.routineFrames, a.routineFrames) << what << ": routines";
    EXPECT_FLOAT_EQ(b.planeZ, a.planeZ) << what << ": the plane";
    EXPECT_FLOAT_EQ(b.reviveFill, a.reviveFill) << what << ": the revive countdown";
  }
};

}  // namespace

TEST_F(AdPause, TappingTheBannerDuringARunStopsTheRunUntilThePageCloses) {
  LaunchWithBanner();
  ASSERT_TRUE(Press("Canvas/MainMenu/Start/ButtonStart"));
  Seconds(1);
  ASSERT_TRUE(Press("TestAds/Canvas/Banner"));
  ASSERT_EQ(network->screen(), LocalAdNetwork::Screen::BannerPage);
  // Taken after the press, so that frames stepped while the page came up do not count as movement
  // behind it.
  Clock opened = Now();
  Seconds(4);  // long enough for the plane to reach the next rings and for any countdown
  ExpectStill(opened, Now(), "behind the banner's page");
  EXPECT_FALSE(gc()->playerObject->GetComponent<Korvanta::KRVPlayer>()->isDead);

  ASSERT_TRUE(Press("TestAds/Canvas/Advert/Close"));
  Clock closed = Now();
  Seconds(1);
  Clock after = Now();
  // One second was stepped; the margin of 0.1 s allows for a few frames lost around the closing.
  EXPECT_GT(after.time, closed.time + 0.9);
  EXPECT_GT(after.planeZ, closed.planeZ) << "the run goes on";
  EXPECT_GT(after.routineFrames, closed.routineFrames);
}

TEST_F(AdPause, TheReviveCountdownWaitsBehindEveryFullScreenAdvertisement) {
  struct Case {
    const char* what;
    LocalAdNetwork::Screen screen;
  } cases[] = {
      {"the banner's page", LocalAdNetwork::Screen::BannerPage},
      {"an interstitial", LocalAdNetwork::Screen::Interstitial},
      {"the revive video", LocalAdNetwork::Screen::RewardedVideo},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    LaunchWithBanner();
    ASSERT_TRUE(network->IsInterstitialReady());
    Run(3, 1);
    ASSERT_TRUE(Shown("Canvas/GameOver/Revive/ButtonRevive"));
    Seconds(1);
    Clock before = Now();
    // A fill strictly between the bounds shows a countdown under way with enough left to go on
    // falling after the page closes.
    ASSERT_GT(before.reviveFill, 0.2f);
    ASSERT_LT(before.reviveFill, 1.0f) << "the countdown runs";
    switch (c.screen) {
      case LocalAdNetwork::Screen::BannerPage:
        ASSERT_TRUE(Press("TestAds/Canvas/Banner"));
        break;
      case LocalAdNetwork::Screen::Interstitial:
        // No button leads here, so the network is told directly; the frames let the screen come up
        // before it is checked.
        network->ShowInterstitial();
        Frames(2);
        break;
      default:
        ASSERT_TRUE(Press("Canvas/GameOver/Revive/ButtonRevive"));
        // Without this new reading, the comparison after closing would measure the jump made by
        // the press, not the wait.
        before.reviveFill = Now().reviveFill;  // the press took the offer
        break;
    }
    ASSERT_EQ(network->screen(), c.screen);
    Clock opened = Now();
    Seconds(8);  // longer than the whole offer
    ExpectStill(opened, Now(), c.what);
    EXPECT_TRUE(world->timeHeldFor(Engine::AdNetwork::kTimeHold));

    ASSERT_TRUE(Press("TestAds/Canvas/Advert/Close"));
    EXPECT_FALSE(world->timeHeld());
    Clock closed = Now();
    EXPECT_NEAR(closed.reviveFill, before.reviveFill, 0.05f) << "only the frames around the presses went by";
    Seconds(0.5f);
    EXPECT_GT(world->time().time, closed.time + 0.45);
    EXPECT_GT(Now().routineFrames, closed.routineFrames);
    // Taking the offer ended its countdown, so this case checks for the continue button instead of
    // a falling fill.
    if (c.screen == LocalAdNetwork::Screen::RewardedVideo) {
      EXPECT_TRUE(Shown("Canvas/GameOver/Continue/ButtonContinue")) << "revived";
    } else {
      EXPECT_LT(Now().reviveFill, closed.reviveFill) << "the countdown goes on";
      EXPECT_TRUE(Shown("Canvas/GameOver/Revive/ButtonRevive"));
    }
    // Each case needs a fresh game. After the last one, GoogleTest calls TearDown() again, so it
    // must bear being run twice.
    TearDown();
  }
}
