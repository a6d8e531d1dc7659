#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "TempDir.h"
#include "engine/World.h"
#include "engine/services/DebugLog.h"
#include "engine/services/EventLog.h"
#include "engine/services/LocalAdNetwork.h"
#include "engine/services/ServiceConfig.h"
#include "engine/services/Services.h"

using namespace Engine;

TEST(ServiceConfig, ParsesLinesAndNamesWhatItIgnores) {
  ServiceConfig c;
  std::vector<std::string> problems;
  c.ParseText(
      "# deployment values\n"
      "ads.androidAppKey = abcd1234   # trailing comment\n"
      "  attribution.level5Token=\"ab12cd\"\n"
      "no equals sign here\n"
      "bad key! = 3\n"
      "\r\n"
      "ads.fillRate = 0.5\r\n"
      "ads.fillRate = 0.25\n",
      "test.conf", &problems);
  EXPECT_EQ(c.GetString("ads.androidAppKey"), "abcd1234");
  EXPECT_EQ(c.GetString("attribution.level5Token"), "ab12cd");
  EXPECT_FLOAT_EQ(c.GetFloat("ads.fillRate", 1), 0.25f);  // the later line wins
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_EQ(problems[0].rfind("test.conf:4:", 0), 0u);
  EXPECT_EQ(problems[1].rfind("test.conf:5:", 0), 0u);

  std::string problem;
  EXPECT_TRUE(c.Assign("ads.fillRate=1", &problem));
  EXPECT_FLOAT_EQ(c.GetFloat("ads.fillRate", 0), 1.0f);
  EXPECT_FALSE(c.Assign("nothing", &problem));
  EXPECT_FALSE(problem.empty());

  c.Set("n", "twelve");
  c.Set("b", "maybe");
  problems.clear();
  EXPECT_EQ(c.GetInt("n", 7, &problems), 7);
  EXPECT_EQ(c.GetBool("b", true, &problems), true);
  EXPECT_EQ(c.GetInt("absent", 3, &problems), 3);
  EXPECT_EQ(problems.size(), 2u);

  EXPECT_FALSE(c.LoadFile("/nonexistent/korvanta.conf", &problems));
}

TEST(ServiceConfig, TokensKeysAndFingerprints) {
  struct Case {
    const char* text;
    bool token, key;
  };
  const Case cases[] = {
      {"ab12cd", true, true},
      {"AB12CD", false, true},
      {"ab12c", false, true},
      {"ab12cde", false, true},
      {"ab-2cd", false, true},
      {"", false, false},
      {"a b", false, false},
      {"key_with-dash9", false, true},
      {"abc", false, false},
      {"\xc3\xa9"
       "abcde",
       false, false},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(IsEventToken(c.text), c.token);
    EXPECT_EQ(IsAppKey(c.text), c.key);
  }
  EXPECT_EQ(Fingerprint("secret-key-1"), Fingerprint("secret-key-1"));
  EXPECT_NE(Fingerprint("secret-key-1"), Fingerprint("secret-key-2"));
  EXPECT_EQ(Fingerprint("secret-key-1").size(), 8u);
}

TEST(Services, ConfigureChecksTheDeploymentValues) {
  ServiceConfig c;
  c.Set("ads.androidAppKey", "abcd1234");
  c.Set("ads.fillrate", "1");  // misspelt
  c.Set("attribution.level5Token", "ab12cd");
  c.Set("attribution.level15Token", "TOOLONG1");
  c.Set("input.sensitivity", "2");  // another part's key: not ours to judge
  Debug::Capture capture;
  World world;
  auto problems = Services::Configure(world, {c, "", 1});
  EXPECT_EQ(problems.size(), 2u);
  EXPECT_EQ(capture.warnings.size(), 2u);
  for (auto& w : capture.warnings) EXPECT_EQ(w.find("abcd1234"), std::string::npos);
  EXPECT_EQ(Services::Config(world).GetString("input.sensitivity"), "2");
}

TEST(Services, EventLogPathSitsBesideTheSettings) {
  EXPECT_EQ(Services::EventLogPathFor("/data/k.db"), "/data/k.events.jsonl");
  EXPECT_EQ(Services::EventLogPathFor("/data/settings"), "/data/settings.events.jsonl");
  EXPECT_EQ(Services::EventLogPathFor("/data.d/settings"), "/data.d/settings.events.jsonl");
  EXPECT_EQ(Services::EventLogPathFor(":memory:"), "");
}

TEST(EventLog, AnalyticsAndAttributionWriteJsonLines) {
  std::string path = ::testing::TempDir() + "korvanta-eventlog-test.jsonl";
  std::remove(path.c_str());
  {
    World world;
    Services::InstallLog(world, EventLog::ToFile(path));
    Services::Analytics(world).Initialize();
    Services::Analytics(world).AddProgressionEvent(ProgressionStatus::Start, "0.1.0", "3", 42);
    Debug::Capture capture;
    EXPECT_TRUE(Services::Attribution(world).TrackEvent("ab12cd"));
    EXPECT_FALSE(Services::Attribution(world).TrackEvent("nope"));
    EXPECT_FALSE(Services::Attribution(world).TrackEvent("Nope22"));
    EXPECT_EQ(capture.warnings.size(), 1u) << "said once";
    Services::Haptic(world).LightImpact();
    EXPECT_EQ(Services::Haptic(world).pulses(), 1);
  }
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_NE(lines[0].find("\"seq\":1,\"service\":\"analytics\",\"event\":\"initialize\""), std::string::npos);
  EXPECT_NE(lines[1].find("\"status\":\"start\",\"progression01\":\"0.1.0\",\"progression02\":\"3\",\"score\":42}"),
            std::string::npos);
  EXPECT_NE(lines[2].find("\"service\":\"attribution\",\"event\":\"track\",\"token\":\"ab12cd\"}"), std::string::npos);
  std::remove(path.c_str());

  EXPECT_EQ(JsonLine().Add("s", "a\"b\\c\n\x01").Add("f", 0.5).Add("b", false).str(),
            R"({"s":"a\"b\\c\n\u0001","f":0.5,"b":false})");
}

TEST(EventLog, ALinkOrAFifoInTheLogsPlaceIsNotFollowed) {
  namespace fs = std::filesystem;
  const TempDir tmp("korvanta-eventlog-link");
  const fs::path& dir = tmp.path;
  const fs::path target = dir / "elsewhere.txt";
  { std::ofstream(target) << "keep\n"; }
  const fs::path link = dir / "k.events.jsonl";
  fs::create_symlink(target, link);
  const fs::path fifo = dir / "fifo.events.jsonl";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  for (const fs::path& path : {link, fifo}) {
    SCOPED_TRACE(path);
    Debug::Capture capture;
    auto log = EventLog::ToFile(path.string());  // the FIFO has no reader: opening must not wait
    log->Write(JsonLine().Add("event", "initialize"));
    log->Write(JsonLine().Add("event", "track"));
    EXPECT_EQ(log->recent().size(), 2u);  // kept in memory
    ASSERT_EQ(capture.warnings.size(), 1u) << "said once";
    // A FIFO with no reader cannot be opened for writing without waiting (ENXIO), one with a
    // reader is not a regular file: either way the log says why and keeps to memory.
    EXPECT_NE(capture.warnings[0].find(path == link ? "(it is a symbolic link, which is not followed)" : path.string()),
              std::string::npos)
        << capture.warnings[0];
  }
  std::ifstream in(target);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "keep\n");
  EXPECT_TRUE(fs::is_symlink(link));
}

TEST(ServiceConfig, OnlyAPlainFileIsReadAndNoProblemRepeatsAValue) {
  namespace fs = std::filesystem;
  {  // the folder goes once its files are read
    const TempDir tmp("korvanta-config-kinds");
    const fs::path& dir = tmp.path;
    const fs::path fifo = dir / "fifo.conf";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
      std::string path, why;
    } cases[] = {{dir.string(), "it is a folder"},
                 {fifo.string(), "not a regular file"},
                 {"/dev/zero", "not a regular file"},
                 {(dir / "missing.conf").string(), "No such file"}};
    for (const Case& c : cases) {
      ServiceConfig config;
      std::vector<std::string> problems;
      EXPECT_FALSE(config.LoadFile(c.path, &problems)) << c.path;  // returns, rather than waiting on the FIFO
      ASSERT_EQ(problems.size(), 1u) << c.path;
      EXPECT_NE(problems[0].find(c.why), std::string::npos) << problems[0];
    }
  }

  // A value may be a secret: what is wrong is said by key, or by nothing of the line at all.
  ServiceConfig c;
  std::string problem;
  for (const char* assignment : {"ads.android AppKey=Secret4567", "Secret4567", "ads.iosAppKey=Secret\x1b[31m"}) {
    EXPECT_FALSE(c.Assign(assignment, &problem));
    EXPECT_EQ(problem.find("Secret"), std::string::npos) << problem;
    EXPECT_EQ(problem.find('\x1b'), std::string::npos) << problem;
  }
  EXPECT_EQ(problem, "--set ads.iosAppKey: the value is too long or holds control characters");
  std::vector<std::string> problems;
  c.ParseText("ads.fillRate = Secret1\nads.loadSeconds = Secret2\nhaptics.enabled = Secret3\nads.failure = Secret4\n",
              "\x1b[2Jodd.conf", &problems);
  (void)c.GetFloat("ads.fillRate", 1, &problems);
  (void)c.GetInt("ads.loadSeconds", 1, &problems);
  (void)c.GetBool("haptics.enabled", true, &problems);
  (void)LocalAdSettings::FromConfig(c, &problems);
  EXPECT_GE(problems.size(), 4u);
  for (const auto& p : problems) EXPECT_EQ(p.find("Secret"), std::string::npos) << p;
  problems.clear();
  c.ParseText("no equals\n", "\x1b[2Jodd.conf", &problems);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].find('\x1b'), std::string::npos) << problems[0];
}
