// Runs the game binary the way a developer inspects the screens:
//   korvanta --headless --scene Demo [--press PATH]... --dump-ui
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "content/ui/DemoSamples.h"

namespace {

// A status of -1 means that the program could not be started or did not exit by itself, for
// example because a signal ended it.
struct Result {
  int status = -1;
  std::string output;  // stdout and stderr
  // The added newline ties the match to the end of a line, so a longer value fails. The start is
  // not tied, so a longer path that ends in the same text would match as well.
  bool Has(const std::string& line) const { return output.find(line + "\n") != std::string::npos; }
  // A plain substring search. Callers tie it down themselves, with a leading newline for the start
  // of a line or a trailing space for the end of a path.
  bool Mentions(const std::string& text) const { return output.find(text) != std::string::npos; }
};

// Runs the program once through the shell and collects what it prints. Each argument is put in
// single quotes, which keeps spaces and slashes whole, so an argument must not contain a single
// quote itself.
Result Korvanta(const std::vector<std::string>& args) {
  // The in-memory settings keep a run from reading or leaving behind any stored choice.
  std::string cmd = std::string("'") + KORVANTA_BINARY + "' --headless --settings :memory: --scene Demo";
  for (const auto& a : args) cmd += " '" + a + "'";
  // Error messages go to stderr, and popen reads stdout alone, so the two are joined here.
  cmd += " 2>&1";
  Result r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf;
  // The output is read to its end before pclose; closing earlier could cut the program off while
  // it is still writing.
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.output.append(buf.data(), n);
  // pclose returns a wait status, not the exit code, so the code has to be unpacked from it.
  int st = pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

// A dumped text line: `path Text text="value"`.
std::string TextLine(const std::string& path, const std::string& value) {
  return path + " Text text=\"" + value + "\"";
}

}  // namespace

TEST(DemoDump, TheDemoStartsOnTheMenuWithItsSampleValues) {
  Result r = Korvanta({"--dump-ui"});
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_TRUE(r.Has(TextLine("Canvas/MainMenu/Level", DemoSamples::kMenuLevel))) << r.output;
  EXPECT_TRUE(r.Has("Canvas/MainMenu/Store/LockIcon Image"));
  EXPECT_TRUE(r.Has("Canvas/MainMenu/Start/ButtonStart Button interactable=true"));
  EXPECT_TRUE(r.Has(TextLine("Canvas/TopPanel/Gems/Text", DemoSamples::kGems)));
  EXPECT_TRUE(r.Has(TextLine("Canvas/TopPanel/Highscore/Text", DemoSamples::kHighScore)));
  EXPECT_FALSE(r.Mentions("Canvas/GameOver"));
  // The newline in front matters: "Canvas/MainMenu/Store/LockIcon" contains "Store/" too, but only
  // the store's own screen starts a line with it.
  EXPECT_FALSE(r.Mentions("\nChestRoom/"));
  EXPECT_FALSE(r.Mentions("\nStore/"));
}

TEST(DemoDump, EachDriverButtonShowsItsScreen) {
  struct Case {
    const char* button;
    // Compared with Has, so each entry runs to the end of its line.
    std::vector<std::string> lines;   // must be printed
    // Compared with Mentions, so a path without its ending also rules out everything below it. The
    // space after "FinalScores/Score" limits that entry to the one element.
    std::vector<std::string> absent;  // must not appear
  } cases[] = {
      {"MainMenu", {TextLine("Canvas/MainMenu/Level", DemoSamples::kMenuLevel)}, {}},
      {"StartGame",
       {TextLine("Canvas/Game/Score/Text", DemoSamples::kRunScore),
        TextLine("Canvas/Game/ProgressBar/BarBg/lvlCurrent", DemoSamples::kLevelCurrent),
        TextLine("Canvas/Game/ProgressBar/BarBg/lvlNext", DemoSamples::kLevelNext)},
       {}},
      {"GameOver",
       {"Canvas/GameOver/Revive/ButtonRevive Button interactable=true",
        "Canvas/GameOver/NoThanks/Button Button interactable=true"},
       {"Canvas/GameOver/FinalScores/Score ", "Canvas/GameOver/Title", "Canvas/GameOver/ProgressBar",
        "Canvas/GameOver/Continue"}},
      {"LevelComplete",
       {TextLine("Canvas/LevelComplete/FinalScores/Score", DemoSamples::kFinalScore),
        TextLine("Canvas/LevelComplete/FinalScores/Gems/Text", DemoSamples::kFinalGems),
        TextLine("Canvas/LevelComplete/ProgressBar/BarBg/lvlCurrent", DemoSamples::kLevelCurrent),
        "Canvas/LevelComplete/NoThanks/Button Button interactable=true"},
       {"Canvas/LevelComplete/Continue"}},
      {"ChestRoom",
       {TextLine("ChestRoom/Panel/BestPrize", DemoSamples::kBestPrize),
        TextLine("ChestRoom/Panel/Buttons/PicksLeft/Text", DemoSamples::kPicksLeft),
        "ChestRoom/Panel/Picks/Pick9/Button Button interactable=true"},
       {"ChestRoom/Panel/Buttons/Continue"}},
      {"Store",
       {"Store/Items/Item1/Image Image", "Store/Items/Item5/ImageUnavailable Image", "Store/Items/Item8/LockIcon Image",
        "Store/Items/Item10/Button Button interactable=true",
        TextLine("Canvas/TopPanel/Gems/Text", DemoSamples::kGems)},
       {"Canvas/MainMenu/"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    // Every case is a new process that starts on the menu, so no case depends on the screen the
    // last one left.
    Result r = Korvanta({"--press", std::string("DemoButtons/") + c.button, "--dump-ui"});
    ASSERT_EQ(r.status, 0) << r.output;
    for (const auto& line : c.lines) EXPECT_TRUE(r.Has(line)) << line << "\n" << r.output;
    for (const auto& text : c.absent) EXPECT_FALSE(r.Mentions(text)) << text;
  }
}

// Pick1 is pressed twice but uses up one pick: the room opens with 3 and shows 2 afterwards. The
// second press is still accepted, since the program exits with 0.
TEST(DemoDump, PressesRunInOrderLikeAFinger) {
  Result r = Korvanta({"--press", "DemoButtons/ChestRoom", "--press", "ChestRoom/Panel/Picks/Pick1/Button", "--press",
                       "ChestRoom/Panel/Picks/Pick1/Button", "--dump-ui"});
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_TRUE(r.Has("ChestRoom/Panel/Buttons/PicksLeft/Text Text text=\"2 Picks left\"")) << r.output;
  // The prize is not fixed by this test, so the check stops before the value.
  EXPECT_TRUE(r.Mentions("ChestRoom/Panel/Picks/Pick1/Open/Text Text text="));
}

// A path that does not exist and an element that exists but is hidden give different messages, and
// both end the program with status 2.
TEST(DemoDump, APressThatNamesNothingShownIsAnError) {
  struct Case {
    const char* path;
    const char* message;
  } cases[] = {{"Canvas/Nowhere", "no element has this path"},
               {"Canvas/GameOver/Continue/ButtonContinue", "not shown"},
               {"", "no element has this path"}};
  for (const auto& c : cases) {
    Result r = Korvanta({"--press", c.path, "--dump-ui"});
    EXPECT_EQ(r.status, 2) << c.path;
    EXPECT_TRUE(r.Mentions(c.message)) << r.output;
    EXPECT_FALSE(r.Mentions("Canvas/MainMenu/Level")) << "nothing is dumped after a failed press";
  }
}
