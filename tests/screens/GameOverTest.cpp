/*
 * Tests the game-over screen: which parts a render shows, how the progress bar and the offer
 * countdowns run, and what the presses set off. Render decides the layout from the keys present in
 * the options; time then fills the bar, and the countdowns start after the bar has stopped. The
 * gem flag can outlive a render, and it decides whether a press first pays out gems or takes the
 * plain path. Events go into one log in the order they are raised, so tests clear it before the
 * step they measure.
 */
#include "ScreensFixture.h"

using namespace ScreensTest;
using Korvanta::RenderOptions;

namespace {
const std::string kRoot = "Canvas/GameOver/";
const std::string kReviveRing = kRoot + "Revive/Panel/fill";
const std::string kCtaRing = kRoot + "CtaButton/Timer/Fill";
const std::string kBar = kRoot + "ProgressBar/BarBg/Fill";
}  // namespace

class GameOverTest : public ScreensFixture {
 protected:
  Canvases::GameOver* screen = nullptr;
  std::vector<int> givingGems;
  void SetUp() override {
    ScreensFixture::SetUp();
    screen = canvas->gameOver;
    for (auto [event, name] : std::initializer_list<std::pair<Korvanta::Event*, const char*>>{
             {&screen->OnGiveGemsEnded, "GiveGemsEnded"},
             {&screen->OnCtaButtonClicked, "CtaClicked"},
             {&screen->OnContinueButtonClicked, "Continue"},
             {&screen->OnContinueButtonWithGemsClicked, "ContinueWithGems"},
             {&screen->OnCtaButtonTimeEnd, "CtaTimeEnd"},
             {&screen->OnProgressFull, "ProgressFull"},
             {&screen->OnProgressAnimationEnd, "AnimationEnd"},
             {&screen->OnReviveButtonClicked, "ReviveClicked"},
             {&screen->OnReviveButtonTimeEnd, "ReviveTimeEnd"},
             {&screen->OnNoThanksButtonClicked, "NoThanks"},
             {&screen->OnNoThanksButtonWithGemsClicked, "NoThanksWithGems"},
             {&screen->OnDeactivated, "Deactivated"}})
      log.Watch(*event, name);
    // This event carries a number, so it needs its own listener; it writes to the same log so that
    // its place among the other events can be checked.
    screen->OnGivingGems.AddUnownedListener([this](int n) {
      givingGems.push_back(n);
      log.entries.push_back("GivingGems");
    });
  }
  void Render(const RenderOptions& o) { screen->Render(o); }
  // Which of the offer parts are shown.
  std::string Offer() const {
    std::string s;
    for (const char* part : {"CtaButton", "Revive", "NoThanks", "Continue"})
      if (Shown(kRoot + part)) s += std::string(s.empty() ? "" : "+") + part;
    return s;
  }
  // A full result without an offer: neither countdown key is set, so tests add CtaButtonTime or
  // ReviveButtonTime when they need one.
  RenderOptions Summary(int gems, const char* giveGems) const {
    return {
        {"Title", "Game Over"},      {"Score", "12"},        {"Gems", std::to_string(gems)}, {"NewBest", "false"},
        {"progressStart", "0.2"},    {"progressEnd", "0.4"}, {"progressLevel", "3"},         {"progressNextLevel", "4"},
        {"ShouldGiveGems", giveGems}};
  }
};

TEST_F(GameOverTest, AnEmptyRenderOffersOnlyContinueAndKeepsBarAndGemFlag) {
  Render(Summary(4, "true"));
  Render({{"CtaButtonTime", "10"}});
  ASSERT_EQ(Offer(), "CtaButton+NoThanks");
  // Parts whose keys are missing get hidden, but the bar and the gem flag keep what the first
  // render gave them.
  Render({});
  EXPECT_EQ(Offer(), "Continue");
  for (const char* hidden :
       {"Title", "FinalScores/Score", "FinalScores/Gems", "FinalScores/bgSun", "FinalScores/NewBest"})
    EXPECT_FALSE(Shown(kRoot + hidden)) << hidden;
  EXPECT_TRUE(Shown(kRoot + "ProgressBar"));
  EXPECT_EQ(TextOf(kRoot + "ProgressBar/BarBg/lvlCurrent"), "3");
  EXPECT_TRUE(screen->shouldGiveGems);
}

TEST_F(GameOverTest, TheGemSummaryShowsItsValues) {
  Render(Summary(7, "true"));
  EXPECT_EQ(TextOf(kRoot + "Title"), "Game Over");
  EXPECT_EQ(TextOf(kRoot + "FinalScores/Score"), "12");
  EXPECT_EQ(TextOf(kRoot + "FinalScores/Gems/Text"), "7");
  EXPECT_TRUE(Shown(kRoot + "FinalScores/bgSun"));
  EXPECT_EQ(Offer(), "Continue");
  EXPECT_EQ(screen->ctaButtonTime, 3);  // every render resets the length
  // The bar fills from the start to the end in about 1.33 s, then stops there.
  EXPECT_FLOAT_EQ(FillOf(kBar), 0);
  // The first frame jumps the empty bar to progressStart; the filling goes on from there.
  Frames(1);
  EXPECT_FLOAT_EQ(FillOf(kBar), 0.2f);
  Seconds(0.6f);
  EXPECT_GT(FillOf(kBar), 0.2f);
  EXPECT_LT(FillOf(kBar), 0.4f);
  EXPECT_EQ(log.Count("AnimationEnd"), 0);
  Seconds(1);
  EXPECT_FLOAT_EQ(FillOf(kBar), 0.4f);
  EXPECT_EQ(log.Count("AnimationEnd"), 1);
  EXPECT_EQ(log.Count("ProgressFull"), 0);
}

TEST_F(GameOverTest, NewBestBadgeOnlyForTheFlagTrue) {
  struct Case {
    RenderOptions options;
    bool shown;
  } cases[] = {{{{"NewBest", "true"}}, true},
               {{{"NewBest", "True"}}, false},
               {{{"NewBest", "false"}}, false},
               {{}, false},
               {{{"NewBest", "1"}}, false}};
  // The badge needs the exact text "true": "True" and "1" hide it just like a missing key. The
  // level-complete screen has to follow the same rule.
  for (const auto& c : cases) {
    Render(c.options);
    EXPECT_EQ(Shown(kRoot + "FinalScores/NewBest"), c.shown);
    canvas->levelComplete->Render(c.options);
    EXPECT_EQ(Shown("Canvas/LevelComplete/FinalScores/NewBest"), c.shown);
  }
}

TEST_F(GameOverTest, ReviveOfferCountsDownAndThenGivesWayToContinue) {
  Render({{"ReviveButtonTime", "10"}});
  EXPECT_EQ(Offer(), "Revive+NoThanks");
  EXPECT_FLOAT_EQ(FillOf(kReviveRing), 1);  // the layout starts the ring full
  // 5 s of 10 leave the ring half full; the 0.02 allows for frame steps.
  Seconds(5);
  EXPECT_NEAR(FillOf(kReviveRing), 0.5f, 0.02f);
  Seconds(4.9f);
  EXPECT_EQ(log.Count("ReviveTimeEnd"), 0);
  Seconds(0.2f);
  EXPECT_EQ(log.Count("ReviveTimeEnd"), 1);
  EXPECT_EQ(Offer(), "Continue");
  Seconds(1);
  EXPECT_EQ(log.Count("ReviveTimeEnd"), 1);
}

TEST_F(GameOverTest, OfferPressesAndTimeOutsSwapNoThanksForContinue) {
  struct Case {
    const char* key;
    const char* press;  // empty: wait for the time-out
    const char* offerAfter;
    const char* event;
  } cases[] = {
      {"ReviveButtonTime", "Revive/ButtonRevive", "Revive+Continue", "ReviveClicked"},
      {"CtaButtonTime", "CtaButton", "Continue", "CtaClicked"},
      {"CtaButtonTime", "", "Continue", "CtaTimeEnd"},
  };
  // A revive press leaves its own part on show, while the call-to-action goes away both on a press
  // and on a time-out. In each case NoThanks gives way to Continue.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + c.press);
    // As on a freshly loaded scene: the rings start full.
    At(kReviveRing)->GetComponent<Engine::Ui::Image>()->SetFillAmount(1);
    At(kCtaRing)->GetComponent<Engine::Ui::Image>()->SetFillAmount(1);
    log.Clear();
    Render({{c.key, "2"}});
    if (*c.press)
      Tap(kRoot + c.press);
    else
      Seconds(2.2f);
    EXPECT_EQ(Offer(), c.offerAfter);
    EXPECT_EQ(log.Count(c.event), 1);
  }
}

TEST_F(GameOverTest, CountdownsWaitForTheBarAndRunOneAfterTheOther) {
  RenderOptions both = Summary(0, "false");
  both.Set("CtaButtonTime", "1");
  both.Set("ReviveButtonTime", "1");
  Render(both);
  EXPECT_EQ(Offer(), "CtaButton+Revive+NoThanks");
  Seconds(1.2f);  // the bar is still moving
  EXPECT_FLOAT_EQ(FillOf(kCtaRing), 1);
  EXPECT_FLOAT_EQ(FillOf(kReviveRing), 1);
  // 1.2 + 0.5 = 1.7 s is past the bar's roughly 1.33 s, so the first countdown has begun but its
  // one second is not over.
  Seconds(0.5f);
  ASSERT_EQ(log.Count("AnimationEnd"), 1);
  EXPECT_LT(FillOf(kCtaRing), 1);  // the call-to-action counts first
  EXPECT_FLOAT_EQ(FillOf(kReviveRing), 1);
  log.Clear();
  Seconds(2.5f);
  // Both one-second counts are over about 3.33 s after the render, within the 4.2 s waited. The
  // expected log has the revive time-out first, although the call-to-action ring was the first to
  // move.
  EXPECT_EQ(log.entries, (std::vector<std::string>{"ReviveTimeEnd", "CtaTimeEnd"}));
  EXPECT_EQ(Offer(), "Continue");
}

TEST_F(GameOverTest, AGemGivingPressCountsTheGemsDownThenClosesTheScreen) {
  Render(Summary(3, "true"));
  Seconds(2);  // the bar's animation is over
  // Drops the bar's own events, so that the log holds nothing but what the press raises.
  log.Clear();
  Tap(kRoot + "Continue/ButtonContinue");
  EXPECT_EQ(log.entries, (std::vector<std::string>{"GivingGems", "ContinueWithGems"}));
  EXPECT_EQ(givingGems, std::vector<int>{3});
  EXPECT_FALSE(screen->shouldGiveGems);
  // Read before time passes: the press alone does not change the text. One gem then goes per 0.1
  // s, giving 3, 2, 1, 0.
  std::vector<std::string> shown{TextOf(kRoot + "FinalScores/Gems/Text")};
  for (int i = 0; i < 3; ++i) {
    Seconds(0.1f);
    shown.push_back(TextOf(kRoot + "FinalScores/Gems/Text"));
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"3", "2", "1", "0"}));
  EXPECT_EQ(log.Count("GiveGemsEnded"), 0);
  // A second press while the gems are counted over does nothing: the gems are banked once.
  Tap(kRoot + "Continue/ButtonContinue");
  Seconds(0.1f);
  EXPECT_EQ(log.Count("GiveGemsEnded"), 1);
  EXPECT_EQ(log.Count("Continue"), 0);
  EXPECT_EQ(screen->gems, 3);  // the count-down does not change the number
  EXPECT_TRUE(Shown("Canvas/GameOver"));
  Seconds(Korvanta::Content::Timing::AfterGemsClose + 0.05f);
  EXPECT_EQ(log.Count("Deactivated"), 1);
  EXPECT_FALSE(Shown("Canvas/GameOver"));
  // Shown again, it can be pressed again.
  Render({});
  EXPECT_TRUE(Pressable(kRoot + "Continue/ButtonContinue"));
}

TEST_F(GameOverTest, ThePressesThemselvesFollowTheGemFlag) {
  // The screen's own rules, pressed straight on the buttons' events.
  struct Case {
    int gems;
    const char* button;
    std::vector<std::string> first, second;
  } cases[] = {
      {0, "NoThanks", {"GiveGemsEnded", "NoThanksWithGems"}, {"NoThanks"}},
      {0, "Continue", {"GiveGemsEnded", "ContinueWithGems"}, {"Continue"}},
      {5, "NoThanks", {"GivingGems", "NoThanksWithGems"}, {"NoThanks"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.button) + " " + std::to_string(c.gems));
    Render(Summary(c.gems, "true"));
    auto* button = std::string(c.button) == "NoThanks" ? screen->noThanksButton : screen->continueButton;
    log.Clear();
    // Invoking onClick goes past the lock that stops a second Tap, so the flag's effect on a
    // second press can be seen.
    button->onClick.Invoke();
    // The first press uses up the flag and raises the "WithGems" variant; the second finds it
    // cleared. With no gems there is nothing to count, so GiveGemsEnded comes at once in place of
    // GivingGems.
    EXPECT_EQ(log.entries, c.first);
    EXPECT_FALSE(screen->shouldGiveGems);
    log.Clear();
    button->onClick.Invoke();
    EXPECT_EQ(log.entries, c.second);
    // Gives the closing that the presses started time to run before the next case renders.
    Seconds(1);
  }
}

TEST_F(GameOverTest, ShouldGiveGemsKeepsItsValueWhenTheKeyIsAbsent) {
  Render({{"ShouldGiveGems", "true"}});
  Render({{"Score", "4"}});
  EXPECT_TRUE(screen->shouldGiveGems);
  // A key that is present but not exactly "true" clears the flag; a missing one leaves it alone.
  Render({{"ShouldGiveGems", "True"}});
  EXPECT_FALSE(screen->shouldGiveGems);
}

TEST_F(GameOverTest, APlainPressClosesTheScreenAfterAShortDelay) {
  Render({{"ReviveButtonTime", "10"}});
  Tap(kRoot + "NoThanks/Button");
  Tap(kRoot + "NoThanks/Button");  // locked while closing
  EXPECT_EQ(log.Count("NoThanks"), 1);
  EXPECT_TRUE(Shown("Canvas/GameOver"));
  Seconds(Korvanta::Content::Timing::ResultClose + 0.05f);
  EXPECT_EQ(log.Count("Deactivated"), 1);
  EXPECT_FALSE(Shown("Canvas/GameOver"));
}

TEST_F(GameOverTest, AfterARevivedRunContinueClosesOnceWithTheControllersOwnClose) {
  Render({});
  // Two closes are now asked for, the listener's own and the screen's after its delay;
  // OnDeactivated must still be raised a single time.
  screen->OnContinueButtonClicked.AddUnownedListener([this] { screen->Deactivate(0); });
  Tap(kRoot + "Continue/ButtonContinue");
  Seconds(1);
  EXPECT_EQ(log.Count("Deactivated"), 1);
}

TEST_F(GameOverTest, BarAnimationAlwaysEndsExactlyAtItsEnd) {
  struct Case {
    const char *start, *end;
  } cases[] = {{"0.1", "0.7"}, {"0.3333333", "0.9"}, {"0.15", "0.95"},
               {"0.7", "1"},   {"0", "0.1"},         {"0.45", "0.4"},  // already past its end: does not move
               {"0.2", "1.5"}};                                        // beyond full: ends when the bar is full
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.start) + " -> " + c.end);
    auto* bar = At(kBar)->GetComponent<Engine::Ui::Image>();
    // The animation goes on from what the bar shows, so a fill left by the case before would
    // change the result.
    bar->SetFillAmount(0);
    log.Clear();
    RenderOptions o{
        {"progressStart", c.start}, {"progressEnd", c.end}, {"progressLevel", "1"}, {"progressNextLevel", "2"}};
    Render(o);
    Seconds(1.5f);
    ASSERT_EQ(log.Count("AnimationEnd"), 1);
    float end = std::min(1.0f, RenderOptions::ParseFloat(c.end));
    float start = RenderOptions::ParseFloat(c.start);
    // A start beyond the end is kept: from 0.45 to 0.4 the bar stays at 0.45. An end above 1 is
    // cut to 1, so from 0.2 to 1.5 it ends full and raises OnProgressFull.
    EXPECT_FLOAT_EQ(FillOf(kBar), start > end ? start : end);
    EXPECT_EQ(log.Count("ProgressFull"), end >= 1 ? 1 : 0);
  }
}

TEST_F(GameOverTest, AFillAlreadyAtItsEndEndsTheAnimationInTheFirstFrame) {
  // The bar already shows more than the end of 0.5, and the start of 0.2 must not pull it back.
  At(kBar)->GetComponent<Engine::Ui::Image>()->SetFillAmount(0.6f);
  Render({{"progressStart", "0.2"},
          {"progressEnd", "0.5"},
          {"progressLevel", "1"},
          {"progressNextLevel", "2"},
          {"CtaButtonTime", "10"}});
  Frames(1);
  EXPECT_FLOAT_EQ(FillOf(kBar), 0.6f);
  // The end event is raised even without any movement, since the countdowns wait for the bar.
  EXPECT_EQ(log.Count("AnimationEnd"), 1);
  EXPECT_LT(FillOf(kCtaRing), 1);  // the countdown starts at once
}
