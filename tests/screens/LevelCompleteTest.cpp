/*
 * Drives the level-complete screen through renders, taps and simulated time, and checks which of
 * its offer parts show and which events it raises. SetUp logs the screen's events by name, so the
 * tests can compare their order and number. Time moves only when a test taps or steps frames,
 * which makes the countdown and the gem hand-over repeatable.
 */
#include "ScreensFixture.h"
#include "content/ui/Bindings.h"

using namespace ScreensTest;
using Korvanta::RenderOptions;

namespace {
const std::string kRoot = "Canvas/LevelComplete/";
}

class LevelCompleteTest : public ScreensFixture {
 protected:
  Canvases::LevelComplete* screen = nullptr;
  void SetUp() override {
    ScreensFixture::SetUp();
    screen = canvas->levelComplete;
    for (auto [event, name] : std::initializer_list<std::pair<Korvanta::Event*, const char*>>{
             {&screen->OnGiveGemsEnded, "GiveGemsEnded"},
             {&screen->OnCtaButtonClicked, "CtaClicked"},
             {&screen->OnContinueButtonClicked, "Continue"},
             {&screen->OnCtaButtonTimeEnd, "CtaTimeEnd"},
             {&screen->OnNoThanksButtonClicked, "NoThanks"},
             {&screen->OnProgressAnimationEnd, "AnimationEnd"},
             {&screen->OnDeactivated, "Deactivated"}})
      log.Watch(*event, name);
    // Watched apart from the list above, whose entries must all be Korvanta::Event pointers. Watch
    // is a template whose listener drops any arguments, so it takes other event types too.
    log.Watch(screen->OnGivingGems, "GivingGems");
  }
  // Joins the visible parts with "+" in the fixed order of the list, so one string also proves
  // that the others are hidden. Nothing shown gives "".
  std::string Offer() const {
    std::string s;
    for (const char* part : {"CtaButton", "NoThanks", "Continue"})
      if (Shown(kRoot + part)) s += std::string(s.empty() ? "" : "+") + part;
    return s;
  }
};

TEST_F(LevelCompleteTest, TheGroupsFollowOnlyRendersWithTheCountdownKey) {
  screen->Render({{"Score", "9"}});
  EXPECT_EQ(Offer(), "");  // neither group right after creation, and no call-to-action
  EXPECT_EQ(TextOf(kRoot + "FinalScores/Score"), "9");

  screen->Render({{"CtaButtonTime", "3"}});
  EXPECT_EQ(Offer(), "NoThanks");  // the call-to-action keeps the hidden flag the last render gave it
  EXPECT_EQ(screen->ctaButtonTime, 3);
}

TEST_F(LevelCompleteTest, AfterAPressARenderWithTheKeyLeavesTheCallToActionHidden) {
  screen->gameObject()->SetActive(true);  // shown as the layout starts it: the button shown
  screen->Render({{"CtaButtonTime", "5"}});
  EXPECT_EQ(Offer(), "CtaButton+NoThanks");
  Tap(kRoot + "CtaButton");
  EXPECT_EQ(Offer(), "Continue");
  screen->Render({{"CtaButtonTime", "5"}});
  EXPECT_EQ(Offer(), "NoThanks");
  // Seven seconds outlast the 5-second countdown, so a countdown still running would have logged
  // its end by now.
  Seconds(7);
  EXPECT_EQ(log.Count("CtaTimeEnd"), 0);
  EXPECT_EQ(Offer(), "NoThanks");
}

TEST_F(LevelCompleteTest, HandingGemsOverEndsOnItsOwnTimerBesideTheCountDown) {
  // The screen's own behaviour, without the layout closing it when the gems are over.
  screen->OnGiveGemsEnded.RemoveListener(screen->gameObject(), &Korvanta::Content::Layout::kLayoutBinding);
  struct Case {
    int gems;
    float endedAt;   // seconds after GiveGems; 0: during the call
    bool zeroAtEnd;  // whether the count-down has shown 0 by then
  } cases[] = {{0, 0, false}, {-3, 0, false}, {3, 1.5f, true}, {20, 1.5f, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.gems);
    screen->Render({{"Gems", std::to_string(c.gems)}});
    // The cases share one screen and log, so the events of the previous case must go first.
    log.Clear();
    screen->GiveGems();
    if (c.endedAt == 0) {
      EXPECT_EQ(log.entries, std::vector<std::string>{"GiveGemsEnded"});
      continue;
    }
    EXPECT_EQ(log.entries, std::vector<std::string>{"GivingGems"});
    // Brackets the end: nothing at 1.45 s, exactly one event by 1.55 s. By then 3 gems have
    // counted down to 0, while 20 have not.
    Seconds(c.endedAt - 0.05f);
    EXPECT_EQ(log.Count("GiveGemsEnded"), 0);
    Seconds(0.1f);
    EXPECT_EQ(log.Count("GiveGemsEnded"), 1);
    EXPECT_EQ(TextOf(kRoot + "FinalScores/Gems/Text") == "0", c.zeroAtEnd);
    Seconds(2.5f);
    EXPECT_EQ(TextOf(kRoot + "FinalScores/Gems/Text"), "0");  // the count-down goes on to 0
    // Only the text counts down; the field keeps the rendered number.
    EXPECT_EQ(screen->gems, c.gems);
  }
}

TEST_F(LevelCompleteTest, ItsLastPressHandsTheGemsOverAndThenClosesIt) {
  screen->gameObject()->SetActive(true);
  screen->Render({{"CtaButtonTime", "5"}, {"Gems", "2"}});
  Tap(kRoot + "NoThanks/Button");
  Tap(kRoot + "NoThanks/Button");  // ignored while the gems are handed over
  EXPECT_EQ(log.Count("NoThanks"), 1);
  EXPECT_EQ(log.Count("GivingGems"), 1);
  // The delay is read from the screen, so the test follows a change of its value; 0.05 s is three
  // frames of slack.
  Seconds(screen->afterConttinueDelay + 0.05f);
  EXPECT_EQ(log.Count("GiveGemsEnded"), 1);
  Seconds(Korvanta::Content::Timing::ResultClose + 0.05f);
  EXPECT_EQ(log.Count("Deactivated"), 1);
  EXPECT_FALSE(Shown("Canvas/LevelComplete"));
}
