#include <gtest/gtest.h>

#include "content/ui/Burst.h"
#include "run/MetaFixture.h"

using namespace MetaTest;

namespace {
class EndOfRun : public MetaFixture {
 protected:
  // A run that dies once without a revive and gets to the chest room with a level to spare:
  // all three picks taken, and the more-picks video ready.
  void ToTheChestRoomOffer() {
    gc()->secondChanceCounter = 1;
    Run(1, 0);
    LeaveGameOver();
    for (int pick = 1; pick <= 3; ++pick)
      ASSERT_TRUE(Press("ChestRoom/Panel/Picks/Pick" + std::to_string(pick) + "/Button"));
    WaitForVideo();
    Frames(1);
  }
};
}  // namespace

TEST_F(EndOfRun, FirstDeathOffersTheReviveOnlyWithAVideo) {
  struct Case {
    const char* failure;
    bool revive;
  };
  for (const Case& c : {Case{"none", true}, Case{"nofill", false}}) {
    SCOPED_TRACE(c.failure);
    config.push_back(std::string("ads.rewarded.failure=") + c.failure);
    Launch();
    WaitForVideo();
    Run(4, 2);
    EXPECT_EQ(Shown("Canvas/GameOver/Revive/ButtonRevive"), c.revive);
    // The offer says what happened and shows the score; without it the gem summary follows at once.
    EXPECT_TRUE(Shown("Canvas/GameOver/Title"));
    EXPECT_EQ(TextAt("Canvas/GameOver/Title"), c.revive ? "Crashed!" : "Game Over");
    EXPECT_TRUE(Shown("Canvas/GameOver/FinalScores/Score"));
    EXPECT_EQ(TextAt("Canvas/GameOver/FinalScores/Score"), "4");
    EXPECT_TRUE(KRVGameController::isPaused(*world));
    TearDown();
    config.pop_back();
  }
}

TEST_F(EndOfRun, ARewardedReviveGoesOnAndTheSecondDeathOffersNoMore) {
  settings.SetInt("_level", 3);  // 40 to go: no level-up in this run
  Launch();
  WaitForVideo();
  Run(5, 3);
  EXPECT_EQ(economy()->GetMiles(), 5);
  ASSERT_TRUE(Press("Canvas/GameOver/Revive/ButtonRevive"));
  ASSERT_TRUE(FinishVideo(true));
  // Revived: only the continue button, under what happened and the score the run goes on from.
  EXPECT_TRUE(Shown("Canvas/GameOver/Continue/ButtonContinue"));
  EXPECT_FALSE(Shown("Canvas/GameOver/Revive"));
  EXPECT_FALSE(Shown("Canvas/GameOver/NoThanks"));
  EXPECT_FALSE(Shown("Canvas/GameOver/CtaButton"));
  EXPECT_EQ(TextAt("Canvas/GameOver/Title"), "Revived!");
  EXPECT_EQ(TextAt("Canvas/GameOver/FinalScores/Score"), "5");
  EXPECT_FALSE(Shown("Canvas/GameOver/FinalScores/Gems"));
  EXPECT_EQ(gc()->secondChanceCounter, 1);
  EXPECT_TRUE(gc()->target.has_value());
  int loadsBefore = loads();
  ASSERT_TRUE(Press("Canvas/GameOver/Continue/ButtonContinue"));
  Seconds(0.5f);
  EXPECT_FALSE(KRVGameController::isPaused(*world)) << "the run goes on";
  EXPECT_FALSE(Shown("Canvas/GameOver"));
  EXPECT_TRUE(gc()->touchZone->activeSelf());
  EXPECT_EQ(TextAt("Canvas/Game/Score"), "5");
  EXPECT_FALSE(gc()->playerObject->GetComponent<Korvanta::KRVPlayer>()->isDead) << "\"Live\" reached the player";
  EXPECT_EQ(loads(), loadsBefore);

  // Two more points, then the second death: straight to the gem summary, video or not.
  gc()->AddScore();
  gc()->AddScore();
  WaitForVideo();
  ASSERT_TRUE(network->IsRewardedVideoAvailable());
  Die();
  EXPECT_FALSE(Shown("Canvas/GameOver/Revive"));
  EXPECT_EQ(TextAt("Canvas/GameOver/Title"), "Game Over");
  // Distance counts the score at each death; the level's distance only the final score.
  EXPECT_EQ(economy()->GetMiles(), 5 + 7);
  EXPECT_EQ(economy()->GetTotalMiles(), 12);
  EXPECT_EQ(economy()->GetCurrentLevelMiles(), 7);
}

// A revive video closed before it pays out declines the revive: the run is summed up and its
// gems and distance are banked, as after no thanks.
TEST_F(EndOfRun, AReviveVideoClosedEarlyCountsAsDecliningAndTheRunIsBanked) {
  settings.SetInt("_totalGems", 40);
  settings.SetInt("_totalMiles", 100);
  settings.SetInt("_level", 3);  // 40 to go: no level-up in this run
  Launch();
  WaitForVideo();
  Run(6, 4);
  int loadsBefore = loads();
  ASSERT_TRUE(Press("Canvas/GameOver/Revive/ButtonRevive"));
  ASSERT_TRUE(FinishVideo(false));
  Seconds(0.5f);
  EXPECT_EQ(loads(), loadsBefore) << "the run is not thrown away";
  EXPECT_EQ(gc()->secondChanceCounter, 0);
  EXPECT_EQ(TextAt("Canvas/GameOver/Title"), "Game Over");
  EXPECT_EQ(TextAt("Canvas/GameOver/FinalScores/Score"), "6");
  EXPECT_EQ(TextAt("Canvas/GameOver/FinalScores/Gems/Text"), "4");
  EXPECT_FALSE(Shown("Canvas/GameOver/Revive"));
  EXPECT_EQ(settings.GetInt("_totalMiles", -1), 106);
  LeaveGameOver();
  EXPECT_EQ(settings.GetInt("_totalGems", -1), 44) << "banked once";
  EXPECT_EQ(loads(), loadsBefore + 1);
  EXPECT_TRUE(Shown("Canvas/MainMenu"));
}

TEST_F(EndOfRun, DecliningOrLettingTheOfferRunOutLeadsToTheGemSummary) {
  for (bool wait : {false, true}) {
    SCOPED_TRACE(wait ? "countdown ended" : "no thanks");
    Launch();
    WaitForVideo();
    Run(3, 2);
    if (wait) {
      Seconds(10.5f);
      EXPECT_FALSE(Shown("Canvas/GameOver/Revive"));
      // Continue does not stand alone: the crash and the score stay above it.
      EXPECT_EQ(TextAt("Canvas/GameOver/Title"), "Crashed!");
      EXPECT_EQ(TextAt("Canvas/GameOver/FinalScores/Score"), "3");
      ASSERT_TRUE(Press("Canvas/GameOver/Continue/ButtonContinue"));
    } else {
      ASSERT_TRUE(Press("Canvas/GameOver/NoThanks/Button"));
    }
    Seconds(0.5f);
    EXPECT_EQ(TextAt("Canvas/GameOver/Title"), "Game Over");
    EXPECT_EQ(TextAt("Canvas/GameOver/FinalScores/Score"), "3");
    LeaveGameOver();
    EXPECT_EQ(settings.GetInt("_totalGems", -1), 2) << "banked once";
    EXPECT_EQ(settings.GetInt("_totalMiles", -1), 3);
    TearDown();
    settings.Clear();
  }
}

TEST_F(EndOfRun, AReviveVideoThatNeverReportsItsCloseLeavesTheScreenWorking) {
  config.push_back("ads.rewarded.failure=noclose");
  Launch();
  WaitForVideo();
  Run(2, 1);
  int loadsBefore = loads();
  ASSERT_TRUE(Press("Canvas/GameOver/Revive/ButtonRevive"));
  ASSERT_TRUE(FinishVideo(true));
  EXPECT_EQ(loads(), loadsBefore);
  EXPECT_EQ(gc()->secondChanceCounter, 0);
  ASSERT_TRUE(Press("Canvas/GameOver/Continue/ButtonContinue"));
  Seconds(0.5f);
  EXPECT_EQ(TextAt("Canvas/GameOver/Title"), "Game Over");
  // Should the video report its close after all, the player has moved on: nothing happens.
  ads()->OnRewardedClosed.Invoke();
  Frames(2);
  EXPECT_EQ(loads(), loadsBefore);
  EXPECT_EQ(gc()->secondChanceCounter, 0);
  EXPECT_EQ(TextAt("Canvas/GameOver/Title"), "Game Over");
  LeaveGameOver();
  EXPECT_EQ(loads(), loadsBefore + 1);
  EXPECT_EQ(settings.GetInt("_totalGems", -1), 1);
}

TEST_F(EndOfRun, GemDoubling) {
  struct Case {
    bool watched;
    int banked;
  };
  for (const Case& c : {Case{true, 8}, Case{false, 4}}) {
    SCOPED_TRACE(c.watched);
    config.push_back("ads.failure=none");
    settings.SetInt("_level", 3);  // 40 to go: no level-up in this run
    Launch();
    WaitForVideo();
    Run(3, 4);
    ASSERT_TRUE(Press("Canvas/GameOver/NoThanks/Button"));  // no revive
    Seconds(0.5f);
    WaitForVideo();
    ASSERT_TRUE(Shown("Canvas/GameOver/CtaButton")) << "doubling offered";
    ASSERT_TRUE(Press("Canvas/GameOver/CtaButton"));
    ASSERT_TRUE(FinishVideo(c.watched));
    EXPECT_EQ(TextAt("Canvas/GameOver/FinalScores/Gems/Text"), std::to_string(c.banked));
    LeaveGameOver();
    EXPECT_EQ(settings.GetInt("_totalGems", -1), c.banked);
    TearDown();
    settings.Clear();
    config.pop_back();
  }
}

TEST_F(EndOfRun, TheDoublingOfferNeedsGemsAVideoAndALevelNotComplete) {
  struct Case {
    const char* name;
    int level, gems;
    const char* failure;
    bool offered;
  };
  const Case cases[] = {
      {"offered", 3, 2, "none", true},
      {"no gems", 3, 0, "none", false},
      {"no video", 3, 2, "nofill", false},
      {"level complete", 1, 2, "none", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    settings.SetInt("_level", c.level);
    settings.SetInt("interstitialCounter", 3);
    config.push_back(std::string("ads.rewarded.failure=") + c.failure);
    Launch();
    WaitForVideo();
    gc()->secondChanceCounter = 1;  // no revive offer in this run
    Run(12, c.gems);
    WaitForVideo();
    EXPECT_EQ(Shown("Canvas/GameOver/CtaButton"), c.offered);
    EXPECT_EQ(gameOver()->shouldGiveGems, c.gems > 0);
    TearDown();
    settings.Clear();
    config.pop_back();
  }
}

TEST_F(EndOfRun, LevelProgressAndTheChestRoom) {
  // Level 2 needs 20; 15 were gathered before this run.
  struct Case {
    int score;
    float start, end;
    int levelAfter, levelMilesAfter;
    bool chestRoom;
  };
  for (const Case& c : {Case{10, 0.75f, 1.0f, 3, 0, true}, Case{3, 0.75f, 0.9f, 2, 18, false}}) {
    SCOPED_TRACE(c.score);
    settings.SetInt("_level", 2);
    settings.SetInt("_currentLevelMiles", 15);
    Launch();
    EXPECT_FLOAT_EQ(gc()->_milesPerLevel, 20);
    gc()->secondChanceCounter = 1;
    WaitForVideo();
    Run(c.score, 1);
    EXPECT_FLOAT_EQ(gameOver()->progressStart, c.start);
    EXPECT_FLOAT_EQ(gameOver()->progressEnd, c.end);
    EXPECT_EQ(settings.GetInt("_level", -1), c.levelAfter);
    EXPECT_EQ(settings.GetInt("_currentLevelMiles", -1), c.levelMilesAfter);
    EXPECT_EQ(Shown("Canvas/GameOver/CtaButton"), !c.chestRoom);
    int loadsBefore = loads();
    if (c.chestRoom) {
      LeaveGameOver();
      EXPECT_EQ(loads(), loadsBefore) << "the chest room instead of a reload";
      EXPECT_TRUE(Shown("ChestRoom"));
      EXPECT_EQ(TextAt("ChestRoom/Panel/Buttons/PicksLeft"), "3 Picks left");
    } else {
      LeaveGameOver();
      EXPECT_EQ(loads(), loadsBefore + 1);
    }
    TearDown();
    settings.Clear();
  }
}

TEST_F(EndOfRun, AttributionEventsAtLevelsFiveAndFifteenOnly) {
  for (int level : {3, 4, 5, 14, 15}) {
    SCOPED_TRACE(level);
    settings.SetInt("_level", level);
    settings.SetInt("_currentLevelMiles", 199);
    config.push_back("ads.rewarded.failure=nofill");
    Launch();
    Run(1, 0);
    EXPECT_EQ(settings.GetInt("_level", -1), level + 1);
    std::vector<std::string> expected;
    if (level + 1 == 5) expected = {"lvl5ab"};
    if (level + 1 == 15) expected = {"lvl15c"};
    EXPECT_EQ(calls.tracked, expected);
    TearDown();
    settings.Clear();
    config.pop_back();
  }
}

TEST_F(EndOfRun, ChallengesGivePlanesAtANewBestAndALevelUp) {
  struct Case {
    const char* name;
    int highScore, score, level;
    bool scorePlane, levelPlane;
  };
  const Case cases[] = {
      {"score 30 with a new best", 0, 30, 2, true, false},
      {"score 29", 0, 29, 2, false, false},
      {"score 40 without a new best", 50, 40, 2, false, false},
      {"up to level 5", 0, 5, 4, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    settings.SetInt("_highScore", c.highScore);
    settings.SetInt("_level", c.level);
    settings.SetInt("_currentLevelMiles", 199);
    config.push_back("ads.rewarded.failure=nofill");
    Launch();
    Run(c.score, 0);
    // "3" is given by a score of 30, "6" by level 5.
    EXPECT_EQ(settings.GetInt("3-isBought", 0), c.scorePlane ? 1 : 0);
    EXPECT_EQ(settings.GetInt("3-isUnlocked", 0), c.scorePlane ? 1 : 0);
    EXPECT_EQ(settings.GetInt("6-isBought", 0), c.levelPlane ? 1 : 0);
    EXPECT_EQ(settings.GetInt("6-isUnlocked", 0), c.levelPlane ? 1 : 0);
    EXPECT_EQ(settings.GetInt("3-isInUse", 0) + settings.GetInt("6-isInUse", 0), 0) << "not put in use";
    TearDown();
    settings.Clear();
    config.pop_back();
  }
}

TEST_F(EndOfRun, ChestsPayAtOnceAndARewardedVideoGivesThreeMorePicksEachTime) {
  settings.SetInt("_totalGems", 10);
  settings.SetInt("_currentLevelMiles", 9);
  Launch();
  gc()->secondChanceCounter = 1;
  Run(1, 0);
  LeaveGameOver();
  ASSERT_TRUE(Shown("ChestRoom"));
  int expected = 10;
  auto openNext = [&](int pick) {
    std::string path = "ChestRoom/Panel/Picks/Pick" + std::to_string(pick) + "/Button";
    ASSERT_TRUE(Press(path));
    int prize = gc()->chestRoom->GetPicks()[static_cast<size_t>(pick - 1)]->GetPrize();
    expected += prize;
    EXPECT_EQ(settings.GetInt("_totalGems", -1), expected);
    EXPECT_EQ(TextAt("Canvas/TopPanel/Gems/Text"), std::to_string(expected));
  };
  for (int pick = 1; pick <= 3; ++pick) openNext(pick);
  Press("ChestRoom/Panel/Picks/Pick4/Button");  // no picks left: nothing
  EXPECT_EQ(settings.GetInt("_totalGems", -1), expected);

  for (int round = 0; round < 2; ++round) {
    WaitForVideo();
    Frames(1);
    ASSERT_TRUE(Shown("ChestRoom/Panel/Buttons/Double")) << round;
    ASSERT_TRUE(Press("ChestRoom/Panel/Buttons/Double"));
    ASSERT_TRUE(FinishVideo(true));
    EXPECT_EQ(TextAt("ChestRoom/Panel/Buttons/PicksLeft"), "3 Picks left");
    for (int pick = 4 + 3 * round; pick < 7 + 3 * round; ++pick) openNext(pick);
  }
  // Nine open: the room is done; every prize was paid exactly once.
  EXPECT_EQ(expected, 10 + 7 * 20 + 50 + 250);
  ASSERT_TRUE(Shown("ChestRoom/Panel/Buttons/Continue"));
  int loadsBefore = loads();
  ASSERT_TRUE(Press("ChestRoom/Panel/Buttons/Continue/Button"));
  Seconds(0.5f);
  EXPECT_EQ(loads(), loadsBefore + 1);
}

TEST_F(EndOfRun, AMorePicksVideoThatGivesNothingLeavesAWayOut) {
  struct Case {
    const char* failure;
    bool watch;           // closed early otherwise
    float waitAfter = 0;  // seconds before the way out must be there
  };
  // A video that never reports its end has paid nothing once its time is up.
  for (const Case& c : {Case{"none", false}, Case{"showfail", true}, Case{"noclose", true, 41}}) {
    SCOPED_TRACE(c.failure);
    settings.SetInt("_currentLevelMiles", 9);
    config.push_back(std::string("ads.rewarded.failure=") + c.failure);
    Launch();
    ASSERT_NO_FATAL_FAILURE(ToTheChestRoomOffer());
    ASSERT_TRUE(Press("ChestRoom/Panel/Buttons/Double"));
    EXPECT_FALSE(Shown("ChestRoom/Panel/Buttons/NoThanks")) << "pressing more picks hid it";
    FinishVideo(c.watch);
    Frames(2);
    Seconds(c.waitAfter);
    EXPECT_EQ(gc()->chestRoom->picksCounter, 0);
    // No picks given, and the room can be left: no thanks beside the offer, or continue.
    bool wayOut = Shown("ChestRoom/Panel/Buttons/NoThanks") || Shown("ChestRoom/Panel/Buttons/Continue");
    EXPECT_TRUE(wayOut);
    int loadsBefore = loads();
    ASSERT_TRUE(Press(Shown("ChestRoom/Panel/Buttons/Continue") ? "ChestRoom/Panel/Buttons/Continue/Button"
                                                                : "ChestRoom/Panel/Buttons/NoThanks/Button"));
    Seconds(0.5f);
    EXPECT_EQ(loads(), loadsBefore + 1);
    TearDown();
    settings.Clear();
    config.pop_back();
  }
}

// 118 gems take twelve seconds to count over. A tap finishes the count at once; either way the
// gems are banked exactly once, and while the count runs no button under it can bank them again.
TEST_F(EndOfRun, ATapFinishesTheGemCountAndTheGemsAreBankedOnce) {
  for (bool tap : {true, false}) {
    SCOPED_TRACE(tap ? "tapped" : "left to count");
    config.push_back("ads.rewarded.failure=nofill");  // no revive, no doubling: continue at once
    settings.SetInt("_level", 3);                     // no level-up in this run
    settings.SetInt("_totalGems", 7);
    Launch();
    Run(3, 118);
    Seconds(0.5f);
    int loadsBefore = loads();
    ASSERT_TRUE(Press("Canvas/GameOver/Continue/ButtonContinue"));
    Seconds(0.5f);
    ASSERT_TRUE(Shown("Canvas/GameOver/SkipCount"));
    EXPECT_NE(TextAt("Canvas/GameOver/FinalScores/Gems/Text"), "0") << "counting";
    if (tap) {
      Press("Canvas/GameOver/Continue/ButtonContinue");  // covered: the skip area takes it
      EXPECT_EQ(TextAt("Canvas/GameOver/FinalScores/Gems/Text"), "0") << "finished at once";
      EXPECT_EQ(settings.GetInt("_totalGems", -1), 7 + 118);
      Seconds(1.0f);
      EXPECT_EQ(loads(), loadsBefore + 1) << "closed and reloaded";
    } else {
      EXPECT_EQ(settings.GetInt("_totalGems", -1), 7) << "not yet";
      Seconds(13.0f);
    }
    Seconds(15.0f);  // long after the count would have ended
    EXPECT_EQ(settings.GetInt("_totalGems", -1), 7 + 118);
    EXPECT_EQ(loads(), loadsBefore + 1);
    TearDown();
    settings.Clear();
    config.pop_back();
  }
}

// Every point is a light tap; the crash has its own, heavier pulse, once per death.
TEST_F(EndOfRun, ACrashHasItsOwnStrongerPulse) {
  Launch();
  Run(3, 0);
  EXPECT_EQ(calls.lightImpacts, 3);
  EXPECT_EQ(calls.heavyImpacts, 1);
  Seconds(3.0f);
  EXPECT_EQ(calls.heavyImpacts, 1) << "once";
}

// A level-up bursts over the full bar and says so; a run that levels nothing shows neither. The
// chest then opens on its prize with a gem and a burst of its own.
TEST_F(EndOfRun, ALevelUpAndAnOpenedChestBurst) {
  auto burst = [&](const std::string& path) {
    auto* go = At(path);
    return go ? go->GetComponent<Korvanta::Content::Burst>() : nullptr;
  };
  for (bool levelUp : {true, false}) {
    SCOPED_TRACE(levelUp ? "level-up" : "no level-up");
    settings.SetInt("_level", 2);
    settings.SetInt("_currentLevelMiles", 15);
    Launch();
    gc()->secondChanceCounter = 1;
    Run(levelUp ? 10 : 3, 1);
    auto* bar = burst("Canvas/GameOver/ProgressBar/Burst");
    ASSERT_NE(bar, nullptr);
    Seconds(2.0f);
    EXPECT_EQ(Shown("Canvas/GameOver/LevelUp"), levelUp);
    EXPECT_EQ(bar->plays(), levelUp ? 1 : 0);
    if (levelUp) {
      LeaveGameOver();
      ASSERT_TRUE(Shown("ChestRoom"));
      auto* chest = burst("ChestRoom/Panel/Picks/Pick4/Burst");
      ASSERT_NE(chest, nullptr);
      ASSERT_TRUE(Press("ChestRoom/Panel/Picks/Pick4/Button"));
      EXPECT_EQ(chest->plays(), 1);
      EXPECT_TRUE(chest->playing());
      EXPECT_TRUE(Shown("ChestRoom/Panel/Picks/Pick4/Open/Icon")) << "the gem it pays in";
      EXPECT_TRUE(Shown("ChestRoom/Panel/Picks/Pick4/Open/Text"));
      Seconds(1.0f);
      EXPECT_FALSE(chest->playing()) << "brief";
      EXPECT_FALSE(Shown("ChestRoom/Panel/Picks/Pick4/Burst/Spark"));
    }
    TearDown();
    settings.Clear();
  }
}

// The level won is celebrated once, however soon the player leaves the game-over screen: a tap
// before the bar has filled fills it at once with its burst, and the screen stays for it before
// the chest room; a bar left to fill bursts once and no later press bursts it again.
TEST_F(EndOfRun, ALevelWonBurstsOnceEvenWhenThePlayerTapsOnBeforeTheBarFills) {
  struct Case {
    const char* name;
    int gems;
    float beforePress;  // seconds on the screen before the last press
    bool skipCount;     // a tap on the gem count as soon as it starts
  };
  for (const Case& c : {Case{"continue at once, no gems", 0, 0.1f, false},
                        Case{"continue at once, the gem count skipped", 3, 0.1f, true},
                        Case{"continue at once, the gems counted over", 3, 0.1f, false},
                        Case{"the bar left to fill", 0, 2.0f, false}}) {
    SCOPED_TRACE(c.name);
    config.push_back("ads.rewarded.failure=nofill");  // no revive, no doubling: continue at once
    settings.SetInt("_level", 2);
    settings.SetInt("_currentLevelMiles", 15);
    Launch();
    Run(10, c.gems);
    int full = 0;
    gameOver()->OnProgressFull.AddUnownedListener([&full] { ++full; });
    auto* bar = At("Canvas/GameOver/ProgressBar/Burst")->GetComponent<Korvanta::Content::Burst>();
    const bool early = c.beforePress < 1.0f;
    Seconds(c.beforePress);
    EXPECT_EQ(bar->plays(), early ? 0 : 1);
    ASSERT_TRUE(Press("Canvas/GameOver/Continue/ButtonContinue", 1));
    if (c.skipCount) {
      ASSERT_TRUE(Shown("Canvas/GameOver/SkipCount"));
      ASSERT_TRUE(Press("Canvas/GameOver/SkipCount", 1));
    }
    if (early && (c.gems == 0 || c.skipCount)) {
      EXPECT_EQ(bar->plays(), 1) << "the tap itself fills the bar";
      Seconds(0.5f);
      EXPECT_TRUE(Shown("Canvas/GameOver/LevelUp")) << "still on screen to be seen";
      EXPECT_TRUE(bar->playing());
    }
    Seconds(2.0f);
    EXPECT_EQ(bar->plays(), 1);
    EXPECT_EQ(full, 1);
    EXPECT_EQ(economy()->GetLevel(), 3);
    EXPECT_TRUE(Shown("ChestRoom"));
    TearDown();
    settings.Clear();
    config.pop_back();
  }
}

// The controller of the run before a reload must never hear the ad service again, however its
// last video ended; and a room that is closing starts no video under the reload.
TEST_F(EndOfRun, NothingOfAReloadedRunHearsTheAdServiceAgain) {
  {
    SCOPED_TRACE("a more-picks video that failed to show, then a failed revive video");
    settings.SetInt("_currentLevelMiles", 9);
    config.push_back("ads.rewarded.failure=showfail");
    Launch();
    ToTheChestRoomOffer();
    ASSERT_TRUE(Shown("ChestRoom/Panel/Buttons/Double"));
    ASSERT_TRUE(Press("ChestRoom/Panel/Buttons/Double"));
    Frames(2);
    int loadsBefore = loads();
    ASSERT_TRUE(Press(Shown("ChestRoom/Panel/Buttons/Continue") ? "ChestRoom/Panel/Buttons/Continue/Button"
                                                                : "ChestRoom/Panel/Buttons/NoThanks/Button"));
    Seconds(0.5f);
    ASSERT_EQ(loads(), loadsBefore + 1);
    EXPECT_EQ(ads()->OnRewardedFailed.ListenerCount(), 0u);
    EXPECT_EQ(ads()->OnRewardedClosed.ListenerCount(), 0u);
    // The next run's revive fails to show as well: only the new controller hears it.
    ASSERT_TRUE(Press("Canvas/MainMenu/Start/ButtonStart"));
    WaitForVideo();
    Die();
    ASSERT_TRUE(Press("Canvas/GameOver/Revive/ButtonRevive"));
    Frames(2);
    TearDown();
    settings.Clear();
    config.pop_back();
  }
  {
    SCOPED_TRACE("more picks pressed while the room closes after no thanks");
    settings.SetInt("_currentLevelMiles", 9);
    Launch();
    ToTheChestRoomOffer();
    ASSERT_TRUE(Shown("ChestRoom/Panel/Buttons/Double"));
    ASSERT_TRUE(Shown("ChestRoom/Panel/Buttons/NoThanks"));
    int loadsBefore = loads();
    ASSERT_TRUE(Press("ChestRoom/Panel/Buttons/NoThanks/Button", 1));
    ASSERT_TRUE(Press("ChestRoom/Panel/Buttons/Double", 1));
    EXPECT_EQ(network->screen(), LocalAdNetwork::Screen::None) << "the closing room started a video";
    Seconds(0.5f);
    ASSERT_EQ(loads(), loadsBefore + 1);
    FinishVideo(true);  // had one started, its close would reach the freed controller
    EXPECT_EQ(ads()->OnRewardedClosed.ListenerCount(), 0u);
  }
}
