#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "platform/services/DebugLog.h"
#include "platform/services/EventLog.h"
#include "platform/services/ServiceConfig.h"
#include "platform/services/Services.h"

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
  // The value ends before the # and loses the spaces around it; the quotes of the next one are
  // removed as well.
  EXPECT_EQ(c.GetString("ads.androidAppKey"), "abcd1234");
  EXPECT_EQ(c.GetString("attribution.level5Token"), "ab12cd");
  EXPECT_FLOAT_EQ(c.GetFloat("ads.fillRate", 1), 0.25f);  // the later line wins
  // Just the line without an equals sign and the one with a malformed key count. Comments, the
  // blank line, Windows line ends and the repeated key pass without a word.
  ASSERT_EQ(problems.size(), 2u);
  // rfind with position 0 can match at the start alone, so this tests for a prefix: file name,
  // then line number counted from 1.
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
  // Three reads gave their default, but two are problems: an absent key is normal, a value that
  // cannot be parsed is not.
  EXPECT_EQ(problems.size(), 2u);

  EXPECT_FALSE(c.LoadFile("/nonexistent/korvanta.conf", &problems));
}

TEST(ServiceConfig, TokensKeysAndFingerprints) {
  struct Case {
    const char* text;
    bool token, key;
  };
  // An event token is exactly six lowercase letters or digits. An app key is looser: capitals,
  // dashes and underscores pass, but spaces, non-ASCII bytes and the three-character "abc" do not.
  // The last literal is written in two pieces because a hex escape takes in every hex digit after
  // it, and a to e are hex digits.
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
  auto problems = Services::Configure({c, "", 1});
  // The misspelt ads key and the eight-character token. Each is also logged as a warning, and
  // neither may quote the valid app key.
  EXPECT_EQ(problems.size(), 2u);
  EXPECT_EQ(capture.warnings.size(), 2u);
  for (auto& w : capture.warnings) EXPECT_EQ(w.find("abcd1234"), std::string::npos);
  EXPECT_EQ(Services::Config().GetString("input.sensitivity"), "2");
  Services::Reset();
}

TEST(Services, EventLogPathSitsBesideTheSettings) {
  EXPECT_EQ(Services::EventLogPathFor("/data/k.db"), "/data/k.events.jsonl");
  EXPECT_EQ(Services::EventLogPathFor("/data/settings"), "/data/settings.events.jsonl");
  // Just a dot in the last part of the path starts an extension to replace; the one in the
  // folder's name stays. An in-memory store has no place on disk, so its log path is empty.
  EXPECT_EQ(Services::EventLogPathFor("/data.d/settings"), "/data.d/settings.events.jsonl");
  EXPECT_EQ(Services::EventLogPathFor(":memory:"), "");
}

TEST(EventLog, AnalyticsAndAttributionWriteJsonLines) {
  std::string path = ::testing::TempDir() + "korvanta-eventlog-test.jsonl";
  // The count of three lines below needs a file that holds nothing from an earlier run.
  std::remove(path.c_str());
  {
    Services::InstallLog(EventLog::ToFile(path));
    Services::Analytics().Initialize();
    Services::Analytics().AddProgressionEvent(ProgressionStatus::Start, "0.1.0", "3", 42);
    Debug::Capture capture;
    EXPECT_TRUE(Services::Attribution().TrackEvent("ab12cd"));
    EXPECT_FALSE(Services::Attribution().TrackEvent("nope"));
    EXPECT_FALSE(Services::Attribution().TrackEvent("Nope22"));
    // Two malformed tokens were refused, and the second adds no warning of its own.
    EXPECT_EQ(capture.warnings.size(), 1u) << "said once";
    Services::Haptic().LightImpact();
    EXPECT_EQ(Services::Haptic().pulses(), 1);
    Services::Reset();
  }
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  // One line each for the start, the progression and the accepted token. The refused tokens and
  // the haptic pulse leave none.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_NE(lines[0].find("\"seq\":1,\"service\":\"analytics\",\"event\":\"initialize\""), std::string::npos);
  EXPECT_NE(lines[1].find("\"status\":\"start\",\"progression01\":\"0.1.0\",\"progression02\":\"3\",\"score\":42}"),
            std::string::npos);
  EXPECT_NE(lines[2].find("\"service\":\"attribution\",\"event\":\"track\",\"token\":\"ab12cd\"}"), std::string::npos);
  std::remove(path.c_str());

  EXPECT_EQ(JsonLine().Add("s", "a\"b\\c\n\x01").Add("f", 0.5).Add("b", false).str(),
            R"({"s":"a\"b\\c\n\u0001","f":0.5,"b":false})");
}
