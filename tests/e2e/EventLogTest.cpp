// The real program's analytics end to end: a run's start and end reach the event log beside the
// settings file, through the same services the ads use.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "TempDir.h"

namespace {

int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

}  // namespace

TEST(EventLog, EveryRunsStartAndEndAreLoggedBesideTheSettingsFile) {
  const TempDir tmp("korvanta-events");
  const std::string dir = tmp.str();
  const std::string command = std::string(KRV_GAME_BINARY) +
                              " --headless --autopilot --runs 3 --seed 1 --skill 0.5 --settings " + dir +
                              "/k.db --json >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);

  std::ifstream in(dir + "/k.events.jsonl");
  ASSERT_TRUE(in) << "no event log beside the settings file";
  std::string log, line;
  while (std::getline(in, line)) log += line + "\n";
  EXPECT_EQ(Count(log, R"("service":"analytics","event":"initialize")"), 1) << "once a process\n" << log;
  EXPECT_EQ(Count(log, R"("event":"progression","status":"start")"), 3) << log;
  EXPECT_EQ(Count(log, R"("event":"progression","status":"complete")"), 3) << log;
  EXPECT_EQ(Count(log, R"("progression02":"1","score":0})"), 1) << "the first run: level 1, no distance yet\n" << log;
}
