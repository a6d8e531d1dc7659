// The real program with a progress file (high score 393, level 2, 87 gems) that is locked by
// another program, in a read-only folder, or on a full disk when the game starts, and becomes
// usable while it plays. The game never writes a file it has not read,
// shows what a readable file holds, and what it earned is merged so that nothing stored is lower.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "TempDir.h"
#include "engine/settings/StorageFaults.h"

namespace fs = std::filesystem;
using StorageFaults::FaultMount;
using StorageFaults::LockHolder;
using StorageFaults::StoredInts;

namespace {

const std::map<std::string, int> kProgress = {{"_highScore", 393}, {"_level", 2}, {"_totalGems", 87}};

// The progress file, with the first plane and a bought one in use, left in WAL mode as older
// versions of the game left it.
void WriteProgress(const std::string& path) {
  StorageFaults::WriteSettingsFile(
      path, true, {"('0-isBought', 'int', 1)", "('5-isBought', 'int', 1)", "('5-isInUse', 'int', 1)"}, kProgress);
}

// A field of one JSON report line, as a number.
int Field(const std::string& line, const std::string& key) {
  auto at = line.find("\"" + key + "\":");
  return at == std::string::npos ? -1 : std::stoi(line.substr(at + key.size() + 3));
}

// The program playing `runs` runs against `settings`, its report lines read one by one and its
// standard error kept in a file.
struct Game {
  std::string errPath;
  KorvantaTest::ChildProcess child;
  Game(const std::string& settings, int runs, const std::string& errFile)
      : errPath(errFile),
        child({KRV_GAME_BINARY, "--headless", "--autopilot", "--runs", std::to_string(runs), "--max-score", "50",
               "--seed", "7", "--settings", settings, "--json"},
              errFile) {}
  bool ReadLine(std::string* line) { return child.ReadLine(line); }
  // The lines still to come; then the exit status.
  int Finish(std::vector<std::string>& lines) {
    for (std::string l; ReadLine(&l);) lines.push_back(l);
    return child.Wait();
  }
  [[nodiscard]] std::string Errors() const {
    std::ifstream in(errPath);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

// After the session: every stored counter is at least what it was, and at least what the
// session reached; the gem balance holds what was there plus what the session earned (the runs
// end at a score cap, before any gems are banked, unless a chest or a purchase says otherwise),
// and the session ended showing what is stored.
void ExpectMerged(const std::map<std::string, int>& stored, const std::vector<std::string>& lines, int gemsBefore) {
  ASSERT_FALSE(lines.empty());
  int best = 0, earned = 0;
  bool bought = false;
  for (auto& l : lines) {
    best = std::max(best, Field(l, "high_score"));
    earned += Field(l, "gems_run") + Field(l, "chest_gems");
    bought = bought || l.find("\"purchases\":[]") == std::string::npos;
  }
  EXPECT_EQ(stored.at("_highScore"), std::max(393, best));
  EXPECT_GE(stored.at("_level"), 2);
  EXPECT_GE(stored.at("_level"), Field(lines.back(), "level_after"));
  if (!bought) {
    EXPECT_EQ(stored.at("_totalGems"), gemsBefore + earned);
  }
  EXPECT_EQ(stored.at("_totalGems"), Field(lines.back(), "total_gems")) << "the session shows what is stored";
  EXPECT_EQ(stored.at("5-isBought"), 1);
}

}  // namespace

TEST(SettingsFaults, AFileLockedAtStartIsMergedOnceReadableAndNothingStoredIsLowered) {
  TempDir dir{"korvanta-faults"};
  std::string path = (dir.path / "s.db").string();
  WriteProgress(path);
  LockHolder lock(path);
  ASSERT_TRUE(lock.locked());
  Game game(path, 6, (dir.path / "err").string());
  std::vector<std::string> lines(1);
  ASSERT_TRUE(game.ReadLine(&lines[0]));
  // The first run played from the defaults, and nothing was written.
  EXPECT_EQ(Field(lines[0], "level_before"), 1);
  EXPECT_EQ(Field(lines[0], "total_gems_before"), 0);
  lock.Release();
  EXPECT_EQ(StoredInts(path).at("_highScore"), 393);
  ASSERT_EQ(game.Finish(lines), 0);
  ASSERT_EQ(lines.size(), 6u);
  std::string errors = game.Errors();
  EXPECT_NE(errors.find("is locked by another program"), std::string::npos) << errors;
  EXPECT_NE(errors.find("can be read now; what this session changed is merged"), std::string::npos) << errors;
  ExpectMerged(StoredInts(path), lines, 87);
}

TEST(SettingsFaults, AReadOnlyFolderAtStartIsReadAndShownThenSavedOnceWritable) {
  TempDir dir{"korvanta-faults"};
  fs::path folder = dir.path / "data";
  fs::create_directory(folder);
  std::string path = (folder / "s.db").string();
  WriteProgress(path);
  FaultMount readOnly = FaultMount::ReadOnly(folder.string());
  if (!readOnly.unavailable().empty()) GTEST_SKIP() << readOnly.unavailable();
  Game game(path, 4, (dir.path / "err").string());
  std::vector<std::string> lines(1);
  ASSERT_TRUE(game.ReadLine(&lines[0]));
  EXPECT_EQ(Field(lines[0], "level_before"), 2) << "the game shows what the file holds";
  EXPECT_EQ(Field(lines[0], "total_gems_before"), 87);
  EXPECT_EQ(Field(lines[0], "high_score"), 393);
  ASSERT_TRUE(readOnly.SetReadOnly(false));
  ASSERT_EQ(game.Finish(lines), 0);
  ASSERT_EQ(lines.size(), 4u);
  std::string errors = game.Errors();
  EXPECT_NE(errors.find("can be read but not written"), std::string::npos) << errors;
  EXPECT_NE(errors.find("saved again"), std::string::npos) << errors;
  ExpectMerged(StoredInts(path), lines, 87);
}

TEST(SettingsFaults, AFullDiskAtStartIsReadAndShownThenSavedOnceThereIsSpace) {
  TempDir dir{"korvanta-faults"};
  fs::path folder = dir.path / "disk";
  fs::create_directory(folder);
  FaultMount disk = FaultMount::Tmpfs(folder.string(), 1 << 20);
  if (!disk.unavailable().empty()) GTEST_SKIP() << disk.unavailable();
  std::string path = (folder / "s.db").string();
  WriteProgress(path);
  ASSERT_TRUE(disk.Fill());
  Game game(path, 4, (dir.path / "err").string());
  std::vector<std::string> lines(1);
  ASSERT_TRUE(game.ReadLine(&lines[0]));
  EXPECT_EQ(Field(lines[0], "level_before"), 2) << "the game shows what the file holds";
  EXPECT_EQ(Field(lines[0], "total_gems_before"), 87);
  disk.Free();
  ASSERT_EQ(game.Finish(lines), 0);
  ASSERT_EQ(lines.size(), 4u);
  std::string errors = game.Errors();
  EXPECT_NE(errors.find("saved again"), std::string::npos) << errors;
  ExpectMerged(StoredInts(path), lines, 87);
  // Closed cleanly: no -wal or -shm, and any program reads the file on a full disk.
  EXPECT_FALSE(fs::exists(path + "-wal"));
  EXPECT_FALSE(fs::exists(path + "-shm"));
  ASSERT_TRUE(disk.Fill());
  bool readable = false;
  StoredInts(path, &readable);
  EXPECT_TRUE(readable);
}
