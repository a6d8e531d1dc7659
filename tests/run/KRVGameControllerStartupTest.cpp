#include <gtest/gtest.h>

#include "run/MetaFixture.h"

using namespace MetaTest;

namespace {
class StartUp : public MetaFixture {};
}  // namespace

TEST_F(StartUp, AFirstLaunchWithNoStoredSettings) {
  Launch();
  EXPECT_TRUE(KRVGameController::isPaused(*world));
  EXPECT_TRUE(Shown("Canvas/MainMenu"));
  EXPECT_TRUE(Shown("Canvas/TopPanel"));
  EXPECT_FALSE(Shown("Store"));
  EXPECT_FALSE(Shown("ChestRoom"));
  EXPECT_EQ(TextAt("Canvas/MainMenu/Level"), "Level 1");
  EXPECT_EQ(TextAt("Canvas/TopPanel/Gems/Text"), "0");
  // Sound starts off, and the menu says so.
  EXPECT_EQ(settings.GetInt("volume", -1), 0);
  EXPECT_FLOAT_EQ(world->audio().volume(), 0);
  EXPECT_FALSE(gc()->canvas->mainMenu->audioStatus);
  int counter = settings.GetInt("interstitialCounter", -1);
  EXPECT_TRUE(counter == 1 || counter == 2) << counter;
  // The starting plane is owned and flown.
  EXPECT_EQ(settings.GetInt("0-isBought", -1), 1);
  EXPECT_EQ(settings.GetInt("0-isInUse", -1), 1);
  ASSERT_NE(gc()->storeFlow.currentPlane, nullptr);
  EXPECT_EQ(gc()->storeFlow.currentPlane->name(), "Plane0(Clone)");
  EXPECT_EQ(gc()->storeFlow.currentPlane->parent(), gc()->planePrefab);
  EXPECT_EQ(calls.analyticsStarts, 1);
  EXPECT_EQ(gc()->level5Event.token, "lvl5ab");
  EXPECT_EQ(gc()->level15Event.token, "lvl15c");

  // The menu's sound toggle stores its state and sets the volume.
  ASSERT_TRUE(Press("Canvas/MainMenu/Settings/ButtonSettings"));
  EXPECT_EQ(TextAt("Canvas/MainMenu/Settings/SettingsOpen/Audio"), "SOUND OFF");
  ASSERT_TRUE(Press("Canvas/MainMenu/Settings/SettingsOpen/Audio"));
  EXPECT_EQ(TextAt("Canvas/MainMenu/Settings/SettingsOpen/Audio"), "SOUND ON");
  EXPECT_EQ(settings.GetInt("volume", -1), 1);
  EXPECT_FLOAT_EQ(world->audio().volume(), 1);
}

TEST_F(StartUp, TheStoredSoundSettingComesBack) {
  settings.SetInt("volume", 1);
  Launch();
  EXPECT_FLOAT_EQ(world->audio().volume(), 1);
  EXPECT_TRUE(gc()->canvas->mainMenu->audioStatus);
  EXPECT_EQ(settings.GetInt("volume", -1), 1);
}

// The miles start at 10 and double with each level: level 5 gives 10 * 2^4 = 160. Level 6 would
// give 320, so it is held at 200, as is level 9.
TEST_F(StartUp, MilesPerLevelDoublesUpTo200) {
  for (auto [level, miles] : {std::pair{1, 10.0f}, {2, 20.0f}, {5, 160.0f}, {6, 200.0f}, {9, 200.0f}}) {
    SCOPED_TRACE(level);
    settings.SetInt("_level", level);
    Launch();
    EXPECT_FLOAT_EQ(gc()->_milesPerLevel, miles);
    EXPECT_EQ(TextAt("Canvas/MainMenu/Level"), "Level " + std::to_string(level));
    // Ends this launch so that the next pass starts anew. The test framework calls TearDown once
    // more after the body, so it has to bear being called twice.
    TearDown();
    settings.Clear();
  }
}

TEST_F(StartUp, InterstitialPacingOverSceneLoads) {
  // A stored 1 with an interstitial ready: shown at start-up, 0 stored; the next load draws 2 or 3.
  settings.SetInt("interstitialCounter", 1);
  // With no loading time an advert is ready within the few frames the test steps, so the gaps
  // measured below come from the counter alone.
  config.push_back("ads.loadSeconds=0");
  Launch();
  // The service asked for one at its own start, which fills before the controller's start-up
  // only in a later load; this load finds none ready and tries again next time.
  EXPECT_EQ(settings.GetInt("interstitialCounter", -1), 1);
  EXPECT_EQ(network->counters().interstitialsShown, 0);
  Frames(2);
  ASSERT_TRUE(network->IsInterstitialReady());

  std::vector<int> shownAt;
  for (int load = 1; load <= 12; ++load) {
    // Taken before the reload, so that a rise afterwards tells that this very load showed the
    // advert.
    int before = network->counters().interstitialsShown;
    gc()->Restart();
    Frames(2);
    if (network->counters().interstitialsShown > before) {
      shownAt.push_back(load);
      EXPECT_EQ(settings.GetInt("interstitialCounter", -1), 0);
      EXPECT_EQ(network->screen(), LocalAdNetwork::Screen::Interstitial);
      Seconds(0.6f);
      ASSERT_TRUE(Press("TestAds/Canvas/Advert/Close"));
      network->LoadInterstitial();  // as the banner routine would after its 10 seconds
      Frames(2);
    } else {
      // After a show stores 0, the next load leaves 1 or 2. A 1 shows at the load after that, a
      // gap of 2; a 2 first goes down to 1, a gap of 3.
      int counter = settings.GetInt("interstitialCounter", -1);
      EXPECT_TRUE(counter >= 1 && counter <= 2) << counter;
    }
  }
  // With gaps of at most 3 the latest possible shows are loads 1, 4, 7 and 10, so twelve loads
  // give at least four.
  ASSERT_GE(shownAt.size(), 4u);
  EXPECT_EQ(shownAt.front(), 1);
  for (size_t i = 1; i < shownAt.size(); ++i) {
    int gap = shownAt[i] - shownAt[i - 1];
    EXPECT_TRUE(gap == 2 || gap == 3) << "every second or third load";
  }
}

TEST_F(StartUp, WithNoInterstitialReadyEveryLoadTriesAgain) {
  config.push_back("ads.interstitial.failure=nofill");
  settings.SetInt("interstitialCounter", 1);
  Launch();
  for (int load = 0; load < 4; ++load) {
    // Read before each reload, so the counter is seen to stay at 1 after the launch and after the
    // first three reloads: a failed try does not use up the turn.
    EXPECT_EQ(settings.GetInt("interstitialCounter", -1), 1);
    gc()->Restart();
    Frames(2);
  }
  EXPECT_EQ(network->counters().interstitialsShown, 0);
}

TEST_F(StartUp, TheBannerComesTenSecondsAfterALoad) {
  Launch();
  Seconds(9.5f);
  EXPECT_EQ(network->counters().bannerLoads, 0);
  gc()->Restart();  // a reload within the ten seconds starts the wait afresh
  // One frame carries out the reload before the second wait is measured. By the next check 19
  // seconds have passed in all without a banner; one more second makes 10.5 since the reload.
  Frames(1);
  Seconds(9.5f);
  EXPECT_EQ(network->counters().bannerLoads, 0);
  Seconds(1);
  EXPECT_EQ(network->counters().bannerLoads, 1);
  EXPECT_TRUE(Shown("TestAds/Canvas/Banner"));
}

TEST_F(StartUp, TheMenuShowsANotificationForAPlaneGivenByAChallenge) {
  for (bool unlocked : {false, true}) {
    if (unlocked) settings.SetInt("3-isUnlocked", 1);
    Launch();
    EXPECT_EQ(Shown("Canvas/MainMenu/Store/LockIcon"), unlocked);
    TearDown();
    settings.Clear();
  }
}

TEST_F(StartUp, DamagedCountersStartAfresh) {
  // One value below the range and one far above it. Counting down from 2000000000 would put off
  // the next interstitial for that many loads, so both must give way to a fresh 1 or 2.
  for (int stored : {-7, 2000000000}) {
    SCOPED_TRACE(stored);
    settings.SetInt("interstitialCounter", stored);
    Launch();
    int counter = settings.GetInt("interstitialCounter", -1);
    EXPECT_TRUE(counter == 1 || counter == 2) << counter;
    TearDown();
  }
}

TEST_F(StartUp, DamagedSavedValuesShowAsTheNearestOneThereCanBe) {
  struct Case {
    // The first four are stored before the launch; the rest are what must come out. In these rows
    // only a stored volume of 1 turns sound on, negative gems and scores show as 0, and levels
    // below 1 show as 1.
    int volume, gems, level, best;
    float audio;
    const char *shownLevel, *shownGems, *shownBest;
  } cases[] = {
      {5, -50, 0, -3, 0, "Level 1", "0", "0"},
      {-1, -2147483647 - 1, -9, -1, 0, "Level 1", "0", "0"},
      {1, 2147483647, 2147483647, 2147483647, 1, "Level 2147483647", "2147483647", "2147483647"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shownLevel);
    settings.SetInt("volume", c.volume);
    settings.SetInt("_totalGems", c.gems);
    settings.SetInt("_level", c.level);
    settings.SetInt("_highScore", c.best);
    Launch();
    EXPECT_FLOAT_EQ(world->audio().volume(), c.audio);
    EXPECT_EQ(gc()->canvas->mainMenu->audioStatus, c.audio == 1);
    EXPECT_EQ(TextAt("Canvas/MainMenu/Level"), c.shownLevel);
    EXPECT_EQ(TextAt("Canvas/TopPanel/Gems/Text"), c.shownGems);
    EXPECT_EQ(TextAt("Canvas/TopPanel/Highscore/Text"), c.shownBest);
    // Levels 0 and -9 count as level 1 and give 10. The largest int must reach the cap of 200
    // without the doubling running out of range.
    EXPECT_FLOAT_EQ(gc()->_milesPerLevel, c.level > 1 ? 200.0f : 10.0f);
    TearDown();
  }
}
