#include <climits>

#include "ScreensFixture.h"

using namespace ScreensTest;
using Korvanta::RenderOptions;

// Values that do not parse as their key's number read as 0; numbers beyond the integer range
// read as the nearest bound. No value crashes a screen or leaves it half rendered.
TEST_F(ScreensFixture, ValuesThatDoNotParseShowADefinedResult) {
  struct Case {
    const char* value;
    const char* shown;
  } cases[] = {{"abc", "0"},
               {"", "0"},
               {"12abc", "0"},
               {"1e3", "0"},
               {"3.7", "0"},
               {" 42 ", "42"},
               {"+7", "7"},
               {"-0", "0"},
               {"99999999999", "2147483647"},
               {"-99999999999", "-2147483648"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.value + "\"");
    canvas->game->Render({{"Score", c.value}});
    EXPECT_EQ(TextOf("Canvas/Game/Score/Text"), c.shown);
    canvas->topPanel->Render({{"HighScore", c.value}, {"Gems", c.value}});
    EXPECT_EQ(TextOf("Canvas/TopPanel/Highscore/Text"), c.shown);
    EXPECT_EQ(TextOf("Canvas/TopPanel/Gems/Text"), c.shown);
    canvas->gameOver->Render({{"Score", c.value}, {"Gems", c.value}, {"Title", c.value}});
    EXPECT_EQ(TextOf("Canvas/GameOver/FinalScores/Score"), c.shown);
    EXPECT_EQ(TextOf("Canvas/GameOver/FinalScores/Gems/Text"), c.shown);
    EXPECT_EQ(TextOf("Canvas/GameOver/Title"), c.value);  // a text is shown unchanged
    canvas->levelComplete->Render({{"Score", c.value}, {"Gems", c.value}});
    EXPECT_EQ(TextOf("Canvas/LevelComplete/FinalScores/Score"), c.shown);
    canvas->mainMenu->Render({{"level", c.value}});
    EXPECT_EQ(TextOf("Canvas/MainMenu/Level"), std::string("Level ") + c.shown);
  }
}

TEST_F(ScreensFixture, UnparsableTimesAndFractionsStillRunToTheirEnd) {
  auto* screen = canvas->gameOver;
  int timeOuts = 0, animationEnds = 0;
  screen->OnCtaButtonTimeEnd.AddUnownedListener([&] { ++timeOuts; });
  screen->OnProgressAnimationEnd.AddUnownedListener([&] { ++animationEnds; });
  // A countdown that reads as 0 seconds empties its ring in the first frame and ends in the next.
  screen->Render({{"CtaButtonTime", "ten"},
                  {"progressStart", "half"},
                  {"progressEnd", "nan"},
                  {"progressLevel", "1"},
                  {"progressNextLevel", "2"}});
  EXPECT_EQ(screen->ctaButtonTime, 0);
  EXPECT_FLOAT_EQ(screen->progressStart, 0);
  EXPECT_FLOAT_EQ(screen->progressEnd, 0);
  Frames(1);
  EXPECT_EQ(animationEnds, 1);
  EXPECT_FLOAT_EQ(FillOf("Canvas/GameOver/CtaButton/Timer/Fill"), 0);
  EXPECT_EQ(timeOuts, 0);
  Frames(1);
  EXPECT_EQ(timeOuts, 1);
  // A negative length behaves the same way.
  At("Canvas/GameOver/CtaButton/Timer/Fill")->GetComponent<Engine::Ui::Image>()->SetFillAmount(1);
  screen->Render({{"CtaButtonTime", "-5"}});
  Frames(2);
  EXPECT_EQ(timeOuts, 2);
  // Decimals in the locale-free form the controller writes.
  screen->Render(
      {{"progressStart", "0.3333333"}, {"progressEnd", "1"}, {"progressLevel", "1"}, {"progressNextLevel", "2"}});
  EXPECT_FLOAT_EQ(screen->progressStart, 0.3333333f);
  EXPECT_FLOAT_EQ(screen->progressEnd, 1);
  EXPECT_EQ(INT_MAX, RenderOptions::ParseInt("99999999999"));
}
