#include "ScreensFixture.h"
#include "engine/Animator.h"
#include "engine/ui/CanvasGroup.h"

using namespace ScreensTest;
using Korvanta::RenderOptions;

TEST_F(ScreensFixture, TheContainerFindsItsFiveScreensAndHidesThem) {
  ASSERT_NE(canvas->mainMenu, nullptr);
  ASSERT_NE(canvas->levelComplete, nullptr);
  ASSERT_NE(canvas->gameOver, nullptr);
  ASSERT_NE(canvas->game, nullptr);
  ASSERT_NE(canvas->topPanel, nullptr);
  for (const char* path :
       {"Canvas/MainMenu", "Canvas/LevelComplete", "Canvas/GameOver", "Canvas/Game", "Canvas/TopPanel"})
    EXPECT_FALSE(Shown(path)) << path;
  // The near-miss flash stays active so that it can be found by its tag.
  EXPECT_NE(world.FindWithTag("CanvasNearMiss"), nullptr);
}

TEST_F(ScreensFixture, TheNearMissFlashIsBriefAndGoesOutWhenTheHudCloses) {
  auto* flash = world.FindWithTag("CanvasNearMiss");
  ASSERT_NE(flash, nullptr);
  auto* anim = flash->GetComponent<Engine::Animator>();
  auto* group = flash->GetComponent<Engine::Ui::CanvasGroup>();
  ASSERT_TRUE(anim && group);
  auto* hud = canvas->game;
  hud->Render({});
  anim->SetTrigger("NearMiss");
  Seconds(0.1f);
  EXPECT_GT(group->alpha, 0.9f);
  Seconds(0.45f);
  EXPECT_EQ(group->alpha, 0) << "still showing half a second after the near miss";

  // A near miss just before a crash: the result screen comes up as the HUD closes, without it.
  float alphaAtResult = -1;
  // The listener runs while the HUD is closing and samples the flash at that moment. Since
  // alphaAtResult starts at -1, a later value of 0 also proves that the listener ran.
  hud->OnDeactivated.AddUnownedListener([&] {
    canvas->gameOver->Render({{"ReviveButtonTime", "10"}});
    alphaAtResult = group->alpha;
  });
  anim->SetTrigger("NearMiss");
  Seconds(0.1f);
  ASSERT_GT(group->alpha, 0.9f);
  hud->Deactivate(0);
  Frames(2);
  EXPECT_FALSE(Shown("Canvas/Game"));
  EXPECT_TRUE(Shown("Canvas/GameOver"));
  EXPECT_EQ(alphaAtResult, 0);
  // The flash was cut short part-way, so its animation must not resume in the frames after the
  // close.
  for (int i = 0; i < 30; ++i) {
    Frames(1);
    ASSERT_EQ(group->alpha, 0) << "the flash came back in frame " << i;
  }

  // The next near miss flashes as before.
  hud->Render({});
  anim->SetTrigger("NearMiss");
  Seconds(0.1f);
  EXPECT_GT(group->alpha, 0.9f);
  EXPECT_EQ(anim->TriggerCount("NearMiss"), 3);
}

TEST_F(ScreensFixture, HudRendersTheScoreAndShowsTheBarOnlyWithBothLabels) {
  auto* hud = canvas->game;
  hud->Render({});
  EXPECT_TRUE(Shown("Canvas/Game"));
  EXPECT_EQ(TextOf("Canvas/Game/Score/Text"), "0");  // an empty map changes nothing
  EXPECT_FALSE(Shown("Canvas/Game/ProgressBar"));

  hud->Render({{"Score", "42"}, {"progressLevel", "7"}});
  EXPECT_EQ(TextOf("Canvas/Game/Score/Text"), "42");
  EXPECT_FALSE(Shown("Canvas/Game/ProgressBar"));  // one label alone does nothing

  hud->Render({{"progressLevel", "7"}, {"progressNextLevel", "eight"}});
  EXPECT_TRUE(Shown("Canvas/Game/ProgressBar"));
  EXPECT_EQ(TextOf("Canvas/Game/ProgressBar/BarBg/lvlCurrent"), "7");
  EXPECT_EQ(TextOf("Canvas/Game/ProgressBar/BarBg/lvlNext"), "eight");  // labels are texts, shown unchanged
  EXPECT_EQ(TextOf("Canvas/Game/Score/Text"), "42");

  hud->SetScore(-3);
  EXPECT_EQ(TextOf("Canvas/Game/Score/Text"), "-3");
  struct Case {
    int total, current;
    float fill;
  } cases[] = {{10, 5, 0.5f}, {3, 1, 1.0f / 3}, {4, 9, 1}, {4, -1, 0}, {0, 5, 0}, {-2, 1, 0}};
  // The fill is current over total, held within 0 and 1: 5 of 10 gives 0.5, 9 of 4 stops at 1, -1
  // of 4 at 0. A total of zero or less gives an empty bar even with a positive current value.
  for (const auto& c : cases) {
    hud->UpdateProgress(c.total, c.current);
    EXPECT_FLOAT_EQ(FillOf("Canvas/Game/ProgressBar/BarBg/Fill"), c.fill) << c.total << " " << c.current;
  }
}

TEST_F(ScreensFixture, TopPanelRendersBestScoreAndGems) {
  auto* panel = canvas->topPanel;
  panel->Render({{"HighScore", "205"}, {"Gems", "5"}, {"Unknown", "x"}});
  EXPECT_TRUE(Shown("Canvas/TopPanel"));
  EXPECT_EQ(TextOf("Canvas/TopPanel/Highscore/Text"), "205");
  EXPECT_EQ(TextOf("Canvas/TopPanel/Gems/Text"), "5");
  panel->Render({});
  EXPECT_EQ(TextOf("Canvas/TopPanel/Highscore/Text"), "205");
  EXPECT_EQ(TextOf("Canvas/TopPanel/Gems/Text"), "5");
  panel->SetGems(12);
  panel->SetHighScore(0);
  EXPECT_EQ(TextOf("Canvas/TopPanel/Gems/Text"), "12");
  EXPECT_EQ(TextOf("Canvas/TopPanel/Highscore/Text"), "0");
}

TEST_F(ScreensFixture, BoostGemsCountsUpOneStepPerWaitFromWhatTheTextShows) {
  auto* panel = canvas->topPanel;
  panel->Render({{"Gems", "10"}});
  panel->gemsBoostSpeed = 0.1f;
  panel->BoostGems(3);
  EXPECT_EQ(TextOf("Canvas/TopPanel/Gems/Text"), "11");  // the first step runs during the call
  Seconds(0.11f);
  EXPECT_EQ(TextOf("Canvas/TopPanel/Gems/Text"), "12");
  // Each step reads the number from the text and adds one, so a SetGems in between moves the base:
  // 50 becomes 51 at the third and last step.
  panel->SetGems(50);  // counted on from
  Seconds(0.11f);
  EXPECT_EQ(TextOf("Canvas/TopPanel/Gems/Text"), "51");
  Seconds(1);
  EXPECT_EQ(TextOf("Canvas/TopPanel/Gems/Text"), "51");  // three steps in all

  // A count of zero or below must not even take the first step that otherwise runs during the
  // call.
  for (int none : {0, -4}) {
    panel->BoostGems(none);
    Seconds(0.5f);
    EXPECT_EQ(TextOf("Canvas/TopPanel/Gems/Text"), "51");
  }
  // Two count-ups at once add their steps together.
  panel->BoostGems(2);
  panel->BoostGems(2);
  Seconds(1);
  // 51 + 2 + 2 = 55: neither count-up overwrites the other's steps, because each goes on from the
  // text as it stands.
  EXPECT_EQ(TextOf("Canvas/TopPanel/Gems/Text"), "55");
}

TEST_F(ScreensFixture, DeactivateRaisesInTheNextFrameWhileStillShownThenHides) {
  // The same closing routine on every screen; the store and the chest room included.
  struct Screen {
    const char* path;
    Canvases::ScreenBase* screen;
    // Render takes different arguments from screen to screen, so each row carries its own call.
    std::function<void()> show;
  } screens[] = {
      {"Canvas/Game", canvas->game, [&] { canvas->game->Render({}); }},
      {"Canvas/TopPanel", canvas->topPanel, [&] { canvas->topPanel->Render({}); }},
      {"Canvas/MainMenu", canvas->mainMenu, [&] { canvas->mainMenu->Render({}); }},
      {"Canvas/GameOver", canvas->gameOver, [&] { canvas->gameOver->Render({}); }},
      {"Canvas/LevelComplete", canvas->levelComplete, [&] { canvas->levelComplete->Render({}); }},
      {"Store", store, [&] { store->Render({}); }},
      {"ChestRoom", chestRoom, [&] { chestRoom->Render(std::vector<int>(9, 20), 3, false); }},
  };
  for (auto& s : screens) {
    SCOPED_TRACE(s.path);
    s.show();
    ASSERT_TRUE(Shown(s.path));
    int raised = 0;
    bool shownWhenRaised = false;
    s.screen->Deactivate(0);
    s.screen->Deactivate(0.5f);                       // a second close never raises twice
    s.screen->OnDeactivated.AddUnownedListener([&] {  // added after the call, still in time
      ++raised;
      shownWhenRaised = Shown(s.path);
    });
    // Even with a delay of 0 the event waits for the next frame, which is what lets a listener be
    // added after the call.
    EXPECT_EQ(raised, 0);
    Frames(1);
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(shownWhenRaised);
    EXPECT_FALSE(Shown(s.path));
    // Outlasts the 0.5 s of the second Deactivate, so a second raise would show up here.
    Seconds(1);
    EXPECT_EQ(raised, 1);
    // The listener holds references to this pass's raised and shownWhenRaised, so it has to go
    // before they leave scope.
    s.screen->OnDeactivated.RemoveAllListeners();
  }
}

TEST_F(ScreensFixture, DeactivateWaitsItsDelayInGameTime) {
  auto* hud = canvas->game;
  hud->Render({});
  int raised = 0;
  hud->OnDeactivated.AddUnownedListener([&] { ++raised; });
  hud->Deactivate(0.5f);
  Seconds(0.45f);
  EXPECT_EQ(raised, 0);
  world.time().timeScale = 0;  // a paused game never closes it
  Seconds(1);
  EXPECT_EQ(raised, 0);
  world.time().timeScale = 1;
  // 0.45 s before the pause plus 0.1 s after it pass the 0.5 s delay; the paused second counts for
  // nothing.
  Seconds(0.1f);
  EXPECT_EQ(raised, 1);
}
