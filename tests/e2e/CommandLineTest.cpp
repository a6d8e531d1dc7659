// The real program given bad options and files: each bad value ends the program with status 2
// and one short line that names the option, prints no secret and no raw control character,
// and a picture that cannot be written completely is reported, not passed off as written.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "TempDir.h"

namespace {

// Each test passes an argument list to Game, which forks, sends the child's output streams to two
// files, executes the game binary and waits for it to end. Game then hands back the exit status
// and the text of both files as a Result, and the tests compare these with what the command line
// should produce. The two files are shared by all calls and truncated at each start, so runs must
// follow one another. The picture tests also look at what is left on disk after a run.
struct Result {
  int status = -1;  // the exit status; -1 when killed or timed out
  std::string out, err;
};

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs the game with `args`; `fileLimit` > 0 caps the size of any file it writes, as a full
// disk would.
// `stdoutTo` replaces the file that takes its standard output (a device such as /dev/full).
Result Game(const std::vector<std::string>& args, long fileLimit = 0, const char* stdoutTo = nullptr) {
  static const TempDir dir("korvanta-cli");  // for the whole program, removed when it ends
  const std::string out = dir.File("out"), err = dir.File("err");
  const pid_t pid = fork();
  if (pid == 0) {
    const int o = stdoutTo ? open(stdoutTo, O_WRONLY) : open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(o, 1);
    dup2(e, 2);
    if (fileLimit > 0) {
      signal(SIGXFSZ, SIG_IGN);  // a write beyond the limit then fails with EFBIG
      rlimit limit{static_cast<rlim_t>(fileLimit), static_cast<rlim_t>(fileLimit)};
      setrlimit(RLIMIT_FSIZE, &limit);
    }
    setenv("ALSOFT_DRIVERS", "null", 1);
    std::vector<char*> argv{const_cast<char*>(KRV_GAME_BINARY)};
    for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  Result r;
  int status = 0;
  // A program that hangs (a FIFO opened for reading) fails the test instead of stopping it.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.out = ReadFile(out);
  r.err = ReadFile(err);
  return r;
}

bool HasControlCharacter(const std::string& text) {
  for (size_t i = 0; i < text.size(); ++i) {
    // Without the cast, bytes from 0x80 up would be negative where char is signed and would count
    // as control characters.
    const auto c = static_cast<unsigned char>(text[i]);
    if ((c < 0x20 && c != '\n') || c == 0x7f) return true;
  }
  return false;
}

}  // namespace

TEST(CommandLine, EveryBadValueEndsWithOneLineNamingTheOption) {
  const TempDir tmp("korvanta-cli");
  const std::string dir = tmp.str();
  const std::string fifo = dir + "/fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string junk = dir + "/junk.krvd";
  std::ofstream(junk) << "KRVD but nothing a record holds";
  struct Case {
    std::vector<std::string> args;
    std::string option;
  };
  const Case cases[] = {
      {{"--runs", "0"}, "--runs"},
      {{"--runs", "x"}, "--runs"},
      {{"--runs", "100001"}, "--runs"},
      {{"--skill", "NaN"}, "--skill"},
      {{"--skill", "inf"}, "--skill"},
      {{"--skill", "2"}, "--skill"},
      {{"--skill", "-0.1"}, "--skill"},
      {{"--skill", "0x1p-1"}, "--skill"},
      {{"--frames", "-5"}, "--frames"},
      {{"--frames", "216001"}, "--frames"},
      {{"--frames", "12abc"}, "--frames"},
      {{"--frames"}, "--frames"},
      {{"--frames", "1", "--frames", "2"}, "--frames"},
      {{"--seed", "-1"}, "--seed"},
      {{"--seed", "18446744073709551616"}, "--seed"},
      {{"--seed", "1e3"}, "--seed"},
      {{"--seed", " 7"}, "--seed"},
      {{"--size", "100x100junk"}, "--size"},
      {{"--size", "8192x8192"}, "--size"},
      {{"--size", "63x100"}, "--size"},
      {{"--size", "+100x100"}, "--size"},
      {{"--size", "x"}, "--size"},
      {{"--max-score", "-1"}, "--max-score"},
      {{"--max-score", "2147483648"}, "--max-score"},
      {{"--autopilot=yes"}, "--autopilot"},
      {{"--bogus=hidden"}, "--bogus"},
      {{"--settings", ""}, "--settings"},
      {{"--screenshot", ""}, "--screenshot"},
      {{"--scene", "Nowhere"}, "--scene"},
      {{"--scene", "\x1b]0;title\x07"}, "--scene"},
      {{"--config", dir}, "--config"},
      {{"--config", fifo}, "--config"},
      {{"--config", dir + "/missing.conf"}, "--config"},
      {{"--config", "/dev/zero"}, "--config"},
      {{"--config", dir + "/\x1b[2Jodd.conf"}, "--config"},
      {{"--set", "ads.android AppKey=Secret4567"}, "--set"},
      {{"--set", "Secret4567"}, "--set"},
      {{"--set", "ads.iosAppKey=Secret\x1b[31m4567"}, "--set"},
      {{"--set"}, "--set"},
      {{"--daily", "2027-02-30"}, "--daily"},
      {{"--daily", "tomorrow"}, "--daily"},
      {{"--daily", ""}, "--daily"},
      {{"--replay", dir + "/missing.krvd"}, "--replay"},
      {{"--replay", junk}, "--replay"},
      {{"--replay", dir}, "--replay"},
      {{"--replay", ""}, "--replay"},
      {{"--record", ""}, "--record"},
      {{"--board", ""}, "--board"},
      {{"--board", "board.example:8090"}, "--board"},
      {{"--board", "ftp://board.example"}, "--board"},
      {{"--board", "http://ann:Secret4567@board.example"}, "--board"},
      {{"--board", "http://board.example:99999"}, "--board"},
      {{"--board", "http://board.example/?x=\x1b[2J"}, "--board"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args{"--headless", "--settings", ":memory:"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    std::string shown;
    for (auto& a : c.args) shown += a + " ";
    SCOPED_TRACE(shown);
    const Result r = Game(args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    ASSERT_FALSE(r.err.empty());
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;  // one line
    EXPECT_LE(r.err.size(), 160u) << r.err;
    const std::string head = "korvanta: " + c.option;
    EXPECT_TRUE(r.err.rfind(head + ":", 0) == 0 || r.err.rfind(head + " ", 0) == 0) << r.err;
    EXPECT_FALSE(HasControlCharacter(r.err)) << r.err;
    EXPECT_EQ(r.err.find("Secret"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("hidden"), std::string::npos) << r.err;
  }
}

// A daily try flown and recorded by the program replays to the score its report gave, in one JSON
// object; the record written is whole.
TEST(CommandLine, ADailyTryRecordedReplaysToItsScore) {
  const TempDir tmp("korvanta-daily");
  const std::string file = tmp.str() + "/try.krvd";
  const Result flown =
      Game({"--headless", "--autopilot", "--skill", "0.5", "--daily", "2027-01-02", "--record", file, "--json"});
  ASSERT_EQ(flown.status, 0) << flown.err;
  const size_t at = flown.out.find("\"score\":");
  ASSERT_NE(at, std::string::npos) << flown.out;
  const int score = std::atoi(flown.out.c_str() + at + 8);
  EXPECT_GT(score, 0);
  EXPECT_FALSE(std::filesystem::exists(file + ".part"));
  const Result replayed = Game({"--replay", file, "--json"});
  ASSERT_EQ(replayed.status, 0) << replayed.err;
  const std::string head = "{\"date\": \"2027-01-02\", \"score\": " + std::to_string(score) + ", \"steps\": ";
  EXPECT_EQ(replayed.out.rfind(head, 0), 0u) << replayed.out;
  EXPECT_NE(replayed.out.find("\"stateHash\": \""), std::string::npos) << replayed.out;
  EXPECT_EQ(replayed.out.back(), '\n');

  // No try finished (the frames end on the day's screen): nothing is written, and it says so.
  const std::string none = tmp.str() + "/none.krvd";
  const Result idle = Game({"--headless", "--daily", "2027-01-02", "--frames", "30", "--record", none});
  EXPECT_EQ(idle.status, 1);
  EXPECT_NE(idle.err.find("korvanta: --record: no daily try was finished"), std::string::npos) << idle.err;
  EXPECT_FALSE(std::filesystem::exists(none));
}

TEST(CommandLine, GoodValuesAtTheBoundsAndHelpAreAccepted) {
  const Result help = Game({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--frames N"), std::string::npos);
  EXPECT_NE(help.out.find("each side 64 to 4096"), std::string::npos);
  // The accepted side of the limits above, such as 2^64 - 1 for the seed and 64 for a side, plus
  // the --name=value form.
  const std::vector<std::string> good[] = {
      {"--frames", "0", "--seed", "18446744073709551615", "--size", "4096x64"},
      {"--frames", "1", "--seed", "0", "--size", "64x4096", "--skill", "1", "--runs", "100000"},
      {"--frames=2", "--skill", "0", "--max-score", "2147483647", "--set", "ads.fillRate=0.5"},
  };
  for (const auto& args : good) {
    std::vector<std::string> all{"--headless", "--settings", ":memory:"};
    all.insert(all.end(), args.begin(), args.end());
    const Result r = Game(all);
    EXPECT_EQ(r.status, 0) << args[1] << ": " << r.err;
    EXPECT_EQ(r.out.rfind("headless: ", 0), 0u) << r.out;
  }
}

#ifdef KRV_WINDOW
TEST(CommandLine, APictureThatCannotBeWrittenCompletelyIsReportedAndLeavesNothingCut) {
  // On Linux, writes to /dev/full fail with "no space left", so no size limit is needed here.
  const Result full = Game({"--screenshot", "/dev/full", "--size", "64x64", "--frames", "1"});
  EXPECT_EQ(full.status, 1);
  EXPECT_NE(full.err.find("--screenshot: cannot write /dev/full"), std::string::npos) << full.err;
  EXPECT_EQ(full.out.find("screenshot:"), std::string::npos) << full.out;

  // A disk that fills up half way: the picture already there stays whole, and no part of the
  // new one is left beside it.
  const TempDir tmp("korvanta-cli");
  const std::string dir = tmp.str();
  const std::string shot = dir + "/shot.png";
  const Result first = Game({"--screenshot", shot, "--size", "64x64", "--frames", "1"});
  ASSERT_EQ(first.status, 0) << first.err;
  const std::string before = ReadFile(shot);
  // The old picture must be larger than the 1000-byte limit used next; a run that overwrote it in
  // place could then not leave the same bytes.
  ASSERT_GT(before.size(), 1000u);
  const Result cut = Game({"--screenshot", shot, "--size", "512x512", "--frames", "1"}, 1000);
  EXPECT_EQ(cut.status, 1);
  EXPECT_NE(cut.err.find("--screenshot: cannot write"), std::string::npos) << cut.err;
  EXPECT_EQ(ReadFile(shot), before);
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    ++files;
    EXPECT_EQ(entry.path().filename(), "shot.png");
  }
  // The loop alone would also pass on an empty folder.
  EXPECT_EQ(files, 1);

  const Result folder = Game({"--screenshot", dir, "--size", "64x64", "--frames", "1"});
  EXPECT_EQ(folder.status, 1);
  EXPECT_NE(folder.err.find("it is a folder"), std::string::npos) << folder.err;
}
#endif

TEST(CommandLine, OutputThatCannotBeWrittenEndsWithStatus1AndOneLine) {
  const std::vector<std::vector<std::string>> cases = {
      {"--help"},
      {"--headless", "--frames", "30"},
      {"--headless", "--frames", "30", "--dump-ui"},
      {"--headless", "--autopilot", "--runs", "1", "--max-score", "5", "--json"},
      {"--headless", "--autopilot", "--runs", "1", "--max-score", "5"},
  };
  for (const auto& args : cases) {
    std::string shown;
    for (auto& a : args) shown += a + " ";
    const Result r = Game(args, 0, "/dev/full");
    EXPECT_EQ(r.status, 1) << shown << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << shown << r.err;
    EXPECT_NE(r.err.find("could not write to standard output"), std::string::npos) << shown << r.err;
    EXPECT_EQ(Game(args).status, 0) << shown << "and written somewhere it can be, it succeeds";
  }
}

TEST(CommandLine, NoEventLogIsMadeBesideADeviceGivenAsTheSettings) {
  std::remove("/dev/null.events.jsonl");
  const Result r = Game({"--headless", "--frames", "30", "--settings", "/dev/null"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_FALSE(std::filesystem::exists("/dev/null.events.jsonl"));
}

TEST(CommandLine, TheAdNetworksDebugLinesShowOnlyWhenAskedFor) {
  const Result quiet = Game({"--headless", "--frames", "300"});
  EXPECT_EQ(quiet.status, 0);
  EXPECT_EQ(quiet.err.find("Event"), std::string::npos) << quiet.err;
  const Result verbose = Game({"--headless", "--frames", "300", "--verbose"});
  EXPECT_EQ(verbose.status, 0);
  EXPECT_NE(verbose.err.find("debug: RewardedVideoAvailabilityChangedEvent\n"), std::string::npos) << verbose.err;
}
