#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "TempDir.h"
#include "engine/settings/SqliteSettings.h"
#include "engine/settings/StorageFaults.h"

using Engine::SqliteSettings;
namespace fs = std::filesystem;

namespace {

struct Lines {
  std::vector<std::string> lines;
  SqliteSettings::Reporter Reporter() {
    return [this](const std::string& l) { lines.push_back(l); };
  }
};

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void WriteAll(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// Runs SQL on the file with a connection of its own, as any SQLite tool would.
std::string Query(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  std::string out;
  sqlite3_exec(
      db, sql.c_str(),
      [](void* o, int n, char** values, char**) {
        auto& s = *static_cast<std::string*>(o);
        for (int i = 0; i < n; ++i) s += std::string(values[i] ? values[i] : "NULL") + (i + 1 < n ? "|" : "\n");
        return 0;
      },
      &out, nullptr);
  sqlite3_close(db);
  return out;
}

}  // namespace

TEST(SqliteSettings, KeepsEveryTypeAcrossLaunchesInAFileAnySqliteToolCanRead) {
  TempDir dir{"krv-settings"};
  std::string path = dir.File("nested/folders/settings.db");  // missing folders are created
  const std::vector<std::string> oddKeys = {
      "it's", "\"; DROP TABLE settings; --", "a%b_c*", "?1", "ключ-isBought", "", "with\nnewline"};
  {
    SqliteSettings s(path);
    s.SetInt("_level", 3);
    s.SetInt("_level", 4);  // overwritten in place
    s.SetFloat("SoundVolume", 1.0f / 3);
    s.SetString("name", "O'Brien; DELETE FROM settings");
    s.SetInt("gone", 1);
    s.DeleteKey("gone");
    s.SetInt("retyped", 1);
    s.SetString("retyped", "now text");
    for (size_t i = 0; i < oddKeys.size(); ++i) s.SetInt(oddKeys[i], static_cast<int>(i));
    EXPECT_TRUE(s.saving());
  }
  SqliteSettings s(path);
  EXPECT_EQ(s.GetInt("_level", 1), 4);
  EXPECT_EQ(s.GetFloat("SoundVolume", 0), 1.0f / 3);  // exactly
  EXPECT_EQ(s.GetString("name", ""), "O'Brien; DELETE FROM settings");
  EXPECT_FALSE(s.HasKey("gone"));
  EXPECT_EQ(s.TypeOf("retyped"), Engine::SettingsStore::Type::String);
  for (size_t i = 0; i < oddKeys.size(); ++i) EXPECT_EQ(s.GetInt(oddKeys[i], -1), static_cast<int>(i)) << oddKeys[i];
  EXPECT_EQ(Query(path, "SELECT type, value FROM settings WHERE key = '_level'"), "int|4\n");
  EXPECT_EQ(Query(path, "SELECT type FROM settings WHERE key = 'SoundVolume'"), "float\n");
  EXPECT_EQ(Query(path, "SELECT count(*) FROM settings"), std::to_string(4 + oddKeys.size()) + "\n");
  EXPECT_EQ(Query(path, "PRAGMA journal_mode"), "wal\n");
}

TEST(SqliteSettings, TypedReadsGiveTheDefaultForAbsentKeysOrAnotherType) {
  TempDir dir{"krv-settings"};
  {
    SqliteSettings s(dir.File("settings.db"));
    s.SetInt("i", 5);
    s.SetFloat("f", 2.5f);
    s.SetString("s", "text");
  }
  SqliteSettings s(dir.File("settings.db"));
  struct Case {
    const char* key;
    int asInt;
    float asFloat;
    std::string asString;
  } cases[] = {{"i", 5, -1, "-"}, {"f", -1, 2.5f, "-"}, {"s", -1, -1, "text"}, {"absent", -1, -1, "-"}};
  for (auto& c : cases) {
    EXPECT_EQ(s.GetInt(c.key, -1), c.asInt) << c.key;
    EXPECT_EQ(s.GetFloat(c.key, -1), c.asFloat) << c.key;
    EXPECT_EQ(s.GetString(c.key, "-"), c.asString) << c.key;
  }
}

TEST(SqliteSettings, ADamagedFileIsMovedAsideAndWhatIsStillReadableIsKept) {
  TempDir dir{"krv-settings"};
  // A real save of several pages, to damage below.
  std::string good = dir.File("good.db");
  constexpr int kRows = 400;
  {
    SqliteSettings s(good);
    for (int i = 0; i < kRows; ++i) s.SetString("key" + std::to_string(i), std::string(200, 'x'));
  }
  std::string goodBytes = ReadAll(good);
  ASSERT_GT(goodBytes.size(), 40000u);
  // The key index's root page with a broken page type: every row is still readable.
  std::string brokenIndex = goodBytes;
  int indexRoot = std::stoi(Query(good, "SELECT rootpage FROM sqlite_master WHERE name LIKE 'sqlite_autoindex%'"));
  brokenIndex[static_cast<size_t>(indexRoot - 1) * 4096] = '\x42';
  struct Case {
    const char* what;
    std::string bytes;
    std::string sqlInstead;  // build a database with this SQL instead
    int keptMin, keptMax;    // of the kRows keys
  } cases[] = {
      {"garbage", std::string("this is not a database at all, just text\n") + std::string(3000, '\x07'), "", 0, 0},
      {"a database header followed by garbage", std::string("SQLite format 3\0", 16) + std::string(5000, '\xff'), "", 0,
       0},
      {"a database of something else", "",
       "CREATE TABLE settings (name, colour); INSERT INTO settings VALUES ('a', 'b');", 0, 0},
      {"a save cut short", goodBytes.substr(0, goodBytes.size() / 2), "", 0, kRows - 1},  // SQLite reads none
      {"a broken index page", brokenIndex, "", kRows, kRows},
  };
  for (auto& c : cases) {
    std::string path = dir.File(std::string("settings-") + std::to_string(&c - cases) + ".db");
    if (c.sqlInstead.empty()) {
      WriteAll(path, c.bytes);
      WriteAll(path + "-wal", "stale log of the bad file");
    } else {
      Query(path, c.sqlInstead);
    }
    std::string before = ReadAll(path);
    Lines report;
    auto kept = [](const SqliteSettings& s) {
      int n = 0;
      for (int i = 0; i < kRows; ++i) n += s.GetString("key" + std::to_string(i), "") == std::string(200, 'x');
      return n;
    };
    int keptNow = 0;
    {
      SqliteSettings s(path, report.Reporter());
      ASSERT_FALSE(s.movedAsidePath().empty()) << c.what;
      EXPECT_EQ(ReadAll(s.movedAsidePath()), before) << c.what << ": the bad file is kept as it was";
      EXPECT_EQ(s.movedAsidePath().rfind(path + ".damaged-", 0), 0u) << s.movedAsidePath();
      ASSERT_EQ(report.lines.size(), 1u) << c.what;
      EXPECT_NE(report.lines[0].find(s.movedAsidePath()), std::string::npos) << report.lines[0];
      keptNow = kept(s);
      EXPECT_GE(keptNow, c.keptMin) << c.what;
      EXPECT_LE(keptNow, c.keptMax) << c.what;
      EXPECT_EQ(s.GetInt("_level", 1), 1) << c.what;
      s.SetInt("_level", 2);
      EXPECT_TRUE(s.saving()) << c.what;
    }
    SqliteSettings again(path, report.Reporter());
    EXPECT_EQ(again.GetInt("_level", 1), 2) << c.what;
    EXPECT_EQ(kept(again), keptNow) << c.what << ": what was kept is in the new file";
    EXPECT_TRUE(again.movedAsidePath().empty()) << c.what;
    EXPECT_EQ(report.lines.size(), 1u) << c.what;
  }
}

TEST(SqliteSettings, AReportedPathCarriesNoControlCharacters) {
  TempDir dir{"krv-settings"};
  // A name that would clear the terminal and start a line of its own if printed as it is.
  const std::string name = "a\x1b[2Jfile\nkorvanta: fake";
  WriteAll(dir.File(name), "x");
  Lines report;
  SqliteSettings s(dir.File(name + "/korvanta/settings.db"), report.Reporter());
  ASSERT_EQ(report.lines.size(), 1u);
  for (char c : report.lines[0]) EXPECT_GE(static_cast<unsigned char>(c), 0x20) << report.lines[0];
  EXPECT_NE(report.lines[0].find("a\\x1b[2Jfile\\x0akorvanta: fake"), std::string::npos) << report.lines[0];
}

TEST(SqliteSettings, ADatabaseOfAnotherProgramIsLeftUntouchedAndTheGamePlaysFromMemory) {
  TempDir dir{"krv-settings"};
  const std::string path = dir.File("photos.db");
  Query(path, "CREATE TABLE photos (id INTEGER PRIMARY KEY, name TEXT); INSERT INTO photos (name) VALUES ('a.jpg')");
  const std::string bytes = ReadAll(path);
  Lines report;
  {
    SqliteSettings s(path, report.Reporter());
    s.SetInt("_totalGems", 40);
    s.SetInt("_totalGems", 45);
    EXPECT_EQ(s.GetInt("_totalGems", 0), 45) << "the session goes on in memory";
    EXPECT_FALSE(s.saving());
  }
  EXPECT_EQ(ReadAll(path), bytes) << "not a byte changed";
  EXPECT_FALSE(fs::exists(path + "-wal"));
  EXPECT_FALSE(fs::exists(path + "-shm"));
  EXPECT_TRUE(fs::exists(path));
  ASSERT_EQ(report.lines.size(), 1u) << "said once, at start";
  EXPECT_NE(report.lines[0].find("another program"), std::string::npos) << report.lines[0];
  EXPECT_NE(report.lines[0].find("left untouched"), std::string::npos) << report.lines[0];
  // An empty database is a new save, not another program's.
  const std::string empty = dir.File("empty.db");
  WriteAll(empty, "");
  {
    SqliteSettings s(empty);
    s.SetInt("_level", 2);
  }
  EXPECT_EQ(Query(empty, "SELECT value FROM settings WHERE key = '_level'"), "2\n");
}

TEST(SqliteSettings, AnUnwritableLocationKeepsTheGameRunningOnValuesInMemory) {
  TempDir dir{"krv-settings"};
  WriteAll(dir.File("a-file"), "x");
  // A folder cannot be made inside a file, whoever runs the test (root too).
  std::string path = dir.File("a-file/korvanta/settings.db");
  Lines report;
  SqliteSettings s(path, report.Reporter());
  EXPECT_EQ(report.lines.size(), 1u);
  s.SetInt("_highScore", 12);
  s.SetString("name", "n");
  s.DeleteKey("name");
  EXPECT_EQ(s.GetInt("_highScore", 0), 12);
  EXPECT_FALSE(s.HasKey("name"));
  EXPECT_FALSE(s.saving());
  EXPECT_EQ(s.UnsavedChanges(), 2u);
  EXPECT_EQ(report.lines.size(), 2u) << "the open problem, and the first failed write; no more";
}

// A device named as the settings file (`--settings /dev/full`) is read as an empty store; every
// write fails, and the player is told the device's own reason, not "not an error" or a missing
// table, and nothing is left beside the device.
TEST(SqliteSettings, ADeviceInPlaceOfTheFileTellsItsOwnReasonAndLeavesNothingBesideIt) {
  struct Case {
    const char* path;
    const char* reason;
  };
  for (const Case& c : {Case{"/dev/full", "full"}, Case{"/dev/null", "disk I/O error"}}) {
    SCOPED_TRACE(c.path);
    if (access(c.path, R_OK | W_OK) != 0) continue;
    Lines report;
    {
      SqliteSettings s(c.path, report.Reporter());
      s.SetInt("_totalGems", 5);
      EXPECT_EQ(s.GetInt("_totalGems", 0), 5);
      EXPECT_FALSE(s.saving());
    }
    ASSERT_FALSE(report.lines.empty());
    for (const auto& line : report.lines) {
      EXPECT_EQ(line.find("not an error"), std::string::npos) << line;
      EXPECT_EQ(line.find("no such table"), std::string::npos) << line;
    }
    EXPECT_NE(report.lines.front().find(c.reason), std::string::npos) << report.lines.front();
    for (const char* beside : {"-journal", "-wal", "-shm"}) {
      std::string left = std::string(c.path) + beside;
      EXPECT_FALSE(fs::exists(left)) << left;
      std::remove(left.c_str());
    }
  }
}

namespace {
// Runs `body` in a child process and gives its exit status (0: all went as expected).
int InChild(const std::function<int()>& body) {
  std::fflush(nullptr);
  pid_t pid = fork();
  if (pid == 0) _exit(body());
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}
}  // namespace

TEST(SqliteSettings, AFailedWriteStaysInMemoryAndIsSavedWithTheNextWriteThatWorks) {
  TempDir dir{"krv-settings"};
  std::string path = dir.File("settings.db");
  // A file size limit makes the disk refuse to grow the log, as a full disk would. It is set
  // in a child so that nothing else of the test run is limited.
  int status = InChild([&] {
    signal(SIGXFSZ, SIG_IGN);
    Lines report;
    SqliteSettings s(path, report.Reporter());
    s.SetInt("a", 1);
    if (!s.saving()) return 1;
    struct stat st {};
    stat((path + "-wal").c_str(), &st);
    rlimit limit{static_cast<rlim_t>(st.st_size), RLIM_INFINITY};
    setrlimit(RLIMIT_FSIZE, &limit);
    s.SetInt("b", 2);
    s.SetString("c", "three");
    if (s.saving() || s.UnsavedChanges() != 2) return 2;
    if (s.GetInt("b", 0) != 2 || s.GetString("c", "") != "three") return 3;
    if (report.lines.size() != 1) return 4;  // said once
    limit.rlim_cur = RLIM_INFINITY;
    setrlimit(RLIMIT_FSIZE, &limit);
    s.SetInt("d", 4);
    if (!s.saving() || s.UnsavedChanges() != 0) return 5;
    if (report.lines.size() != 2) return 6;  // and that it saves again
    return 0;
  });
  ASSERT_EQ(status, 0);
  SqliteSettings s(path);
  EXPECT_EQ(s.GetInt("a", 0), 1);
  EXPECT_EQ(s.GetInt("b", 0), 2);
  EXPECT_EQ(s.GetString("c", ""), "three");
  EXPECT_EQ(s.GetInt("d", 0), 4);
}

// A file removed while the game runs (a cleaner, a user tidying the folder) would take every
// later write with it: SQLite goes on writing into the removed file. The game makes it again with
// every value it holds; a file put in its place is merged with as another copy's would be.
TEST(SqliteSettings, AFileRemovedOrReplacedWhileTheGameRunsIsMadeAgainWithEverything) {
  TempDir dir{"krv-settings"};
  const std::string path = dir.File("settings.db");
  Lines report;
  {
    SqliteSettings s(path, report.Reporter());
    s.SetInt("_totalGems", 40);
    s.SetString("name", "kept");
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(path + suffix);
    s.SetInt("_level", 3);
    ASSERT_TRUE(s.saving());
    ASSERT_EQ(report.lines.size(), 1u);
    EXPECT_NE(report.lines[0].find("was removed while the game ran"), std::string::npos) << report.lines[0];
    EXPECT_EQ(Query(path, "SELECT key, value FROM settings ORDER BY key"), "_level|3\n_totalGems|40\nname|kept\n");
    // Removed again with nothing written after it: the close makes it again.
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(path + suffix);
  }
  EXPECT_EQ(report.lines.size(), 1u) << "told once";
  EXPECT_EQ(Query(path, "SELECT key, value FROM settings ORDER BY key"), "_level|3\n_totalGems|40\nname|kept\n");
  {
    Lines replaced;
    SqliteSettings s(path, replaced.Reporter());
    // Another file (a copy from a backup) moved into its place.
    const std::string other = dir.File("other.db");
    {
      SqliteSettings o(other);
      o.SetString("name", "backup");
    }
    fs::rename(other, path);
    s.SetInt("_level", 4);
    ASSERT_EQ(replaced.lines.size(), 1u);
    EXPECT_NE(replaced.lines[0].find("was replaced while the game ran"), std::string::npos) << replaced.lines[0];
    EXPECT_EQ(Query(path, "SELECT key, value FROM settings ORDER BY key"), "_level|4\nname|backup\n");
  }
}

TEST(SqliteSettings, AKilledProcessLosesNoWriteItWasToldWasDone) {
  TempDir dir{"krv-settings"};
  std::string path = dir.File("settings.db");
  // Killed at different moments; each time every write reported done must be there. The last one
  // pauses on the way, so that its log has been copied into the file and started over.
  struct Case {
    int killAfter, pauseAfter;
  };
  for (auto [killAfter, pauseAfter] : {Case{1, -1}, {150, -1}, {1500, -1}, {2500, 1200}}) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
      close(fds[0]);
      SqliteSettings s(path);
      for (int i = 0;; ++i) {
        s.SetInt("counter", i);
        s.SetString("key" + std::to_string(i % 500), std::to_string(i));
        if (write(fds[1], &i, sizeof i) != sizeof i) _exit(1);
        if (i == pauseAfter) usleep(500 * 1000);
      }
    }
    close(fds[1]);
    int last = -1, got = 0, seen = 0;
    while (seen < killAfter && read(fds[0], &got, sizeof got) == sizeof got) last = got, ++seen;
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    while (read(fds[0], &got, sizeof got) == sizeof got) last = got;  // written before it died
    close(fds[0]);
    ASSERT_GE(last, 0);
    SqliteSettings s(path);
    int counter = s.GetInt("counter", -1);
    EXPECT_GE(counter, last) << "killed after " << killAfter;
    EXPECT_LE(counter, last + 1) << "at most the write it was doing when it died";
    // Every string key of the last 500 reported writes holds that write or a later one.
    for (int i = std::max(0, last - 499); i <= last; ++i)
      EXPECT_GE(std::stoi(s.GetString("key" + std::to_string(i % 500), "-1")), i) << i;
    EXPECT_TRUE(s.movedAsidePath().empty());
  }
}

// The store's log is copied into the file, and started over, in the pauses between writes: what
// the file itself holds catches up at each pause, and bursts with pauses between them do not
// grow the log.
TEST(SqliteSettings, PausesBetweenWritesCopyTheLogIntoTheFileAndStartItOver) {
  TempDir dir{"krv-settings"};
  const std::string path = dir.File("settings.db");
  // The file alone, as if no log were beside it.
  auto inFileAlone = [&path](const char* key) {
    sqlite3* db = nullptr;
    std::string value = "none";
    if (sqlite3_open_v2(("file:" + path + "?immutable=1").c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                        nullptr) == SQLITE_OK) {
      sqlite3_stmt* st = nullptr;
      if (sqlite3_prepare_v2(db, "SELECT value FROM settings WHERE key = ?1", -1, &st, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(st, 1, key, -1, SQLITE_STATIC);
        if (sqlite3_step(st) == SQLITE_ROW) value = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
      }
      sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return value;
  };
  SqliteSettings s(path);
  long long firstLog = 0;
  for (int burst = 0; burst < 4; ++burst) {
    for (int i = 0; i < 1500; ++i) s.SetInt("n", burst * 1500 + i);  // more than a copy's worth
    // The copy runs once the writes have paused; give a busy machine time to schedule it.
    const std::string last = std::to_string(burst * 1500 + 1499);
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    while (inFileAlone("n") != last && std::chrono::steady_clock::now() < giveUp)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(inFileAlone("n"), last) << "after burst " << burst;
    struct stat st {};
    ASSERT_EQ(stat((path + "-wal").c_str(), &st), 0);
    if (burst == 0) firstLog = st.st_size;
    EXPECT_LE(st.st_size, firstLog) << "the log grew at burst " << burst;
  }
  EXPECT_TRUE(s.saving());
}

// ---------------------------------------------------------------------------------------------
// A file that could not be read or written at start, becoming usable during the session. The
// store never writes what it has not read, shows what a readable file holds, and once it can
// write, nothing that was stored is lowered.

namespace {

using StorageFaults::FaultMount;
using StorageFaults::LockHolder;
using StorageFaults::StoredInts;

// A player's progress as stored before the session.
const std::map<std::string, int> kProgress = {{"_highScore", 393},   {"_level", 2},     {"_totalGems", 87},
                                              {"_totalMiles", 1200}, {"5-isBought", 1}, {"noAds", 1}};

// The rules a game gives the store (the game's own table: stored/StoredKeys.h).
Engine::MergeRule Rules(std::string_view key) {
  if (key == "_totalGems") return Engine::MergeRule::AddChange(0);
  if (key == "_highScore" || key == "_level" || key == "_totalMiles" || key == "noAds" ||
      (key.size() > 9 && key.substr(key.size() - 9) == "-isBought"))
    return Engine::MergeRule::Larger();
  return Engine::MergeRule::Latest();
}

// Writes the progress as the game's file, left in WAL mode (as older versions left it) or in
// rollback mode (as a clean close leaves it now).
void WriteProgress(const std::string& path, bool walAtRest) {
  StorageFaults::WriteSettingsFile(path, walAtRest, {"('SoundVolume', 'float', 0.0)"}, kProgress);
}

// Every stored value is at least what it was before.
void ExpectNothingLowered(const std::map<std::string, int>& after, const std::string& what) {
  for (auto& [key, value] : kProgress) {
    ASSERT_TRUE(after.count(key)) << what << ": " << key << " is gone";
    EXPECT_GE(after.at(key), value) << what << ": " << key;
  }
}

// A session as the game plays it, from what the store shows: a run of 50 points, 30 gems
// earned one by one and 10 spent, a level up, a plane bought, the sound switched on.
// Plays as the game's progress record does: each value is written, then read back as the store
// merged it.
struct Session {
  int highScore, gems, level;
  explicit Session(const SqliteSettings& s) { Read(s); }
  void Read(const SqliteSettings& s) {
    highScore = s.GetInt("_highScore", 0);
    gems = s.GetInt("_totalGems", 0);
    level = s.GetInt("_level", 1);
  }
  void PlayPart(SqliteSettings& s, int from, int to) {
    for (int i = from; i < to; ++i) {
      if (i + 1 > highScore) Set(s, "_highScore", i + 1);
      if (i % 5 == 0) Set(s, "_totalGems", gems + 1);
    }
  }
  void Spend(SqliteSettings& s, int price, const std::string& plane) {
    Set(s, "_totalGems", gems - price);
    Set(s, plane + "-isBought", 1);
  }
  void Set(SqliteSettings& s, const std::string& key, int value) {
    s.SetInt(key, value);
    Read(s);
  }
};

SqliteSettings::Options Quiet(Lines& report) {
  SqliteSettings::Options o;
  o.report = report.Reporter();
  o.merge = Rules;
  o.startBusyMs = 100;  // the lock stays for longer: not worth the wait in a test
  return o;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string all;
  for (auto& l : lines) all += l + "\n";
  return all;
}

bool Contains(const std::vector<std::string>& lines, const std::string& part) {
  for (auto& l : lines)
    if (l.find(part) != std::string::npos) return true;
  return false;
}

}  // namespace

TEST(SqliteSettingsFaults, ALockedFileIsNotWrittenUntilReadThenWhatTheSessionEarnedIsMerged) {
  for (bool walAtRest : {false, true}) {
    SCOPED_TRACE(walAtRest ? "WAL at rest" : "rollback at rest");
    TempDir dir{"krv-settings"};
    std::string path = dir.File("s.db");
    WriteProgress(path, walAtRest);
    std::string bytes = ReadAll(path);
    LockHolder lock(path);
    ASSERT_TRUE(lock.locked());
    Lines report;
    {
      SqliteSettings s(path, Quiet(report));
      EXPECT_FALSE(s.hasRead());
      ASSERT_EQ(report.lines.size(), 1u);
      EXPECT_TRUE(Contains(report.lines, "locked by another program")) << report.lines[0];
      EXPECT_TRUE(Contains(report.lines, "merges them into the file once it can be read"));
      // The session plays from the defaults.
      Session play(s);
      EXPECT_EQ(play.highScore, 0);
      EXPECT_EQ(play.gems, 0);
      play.PlayPart(s, 0, 20);  // 20 points, 4 gems
      EXPECT_FALSE(s.saving());
      EXPECT_GT(s.UnsavedChanges(), 0u);
      EXPECT_EQ(report.lines.size(), 2u) << "one line for the first write that had to wait";
      lock.Release();
      EXPECT_EQ(ReadAll(path), bytes) << "nothing was written while it could not be read";

      play.PlayPart(s, 20, 50);  // the next write reads the file first, then merges
      EXPECT_TRUE(s.hasRead());
      EXPECT_TRUE(s.saving());
      EXPECT_TRUE(Contains(report.lines, "can be read now"));
      EXPECT_TRUE(Contains(report.lines, "saved again"));
      // The file has both, and the session shows what the file has.
      EXPECT_EQ(s.GetInt("_highScore", 0), 393);
      EXPECT_EQ(s.GetInt("_totalGems", 0), 87 + 10);
      auto stored = StoredInts(path);
      EXPECT_EQ(stored["_highScore"], 393);
      EXPECT_EQ(stored["_totalGems"], 87 + 10);
      EXPECT_EQ(stored["_level"], 2);
      // Later writes go on merging: what was spent comes off what the file holds.
      s.SetInt("_level", play.level + 2);  // 1 -> 3
      play.Spend(s, 4, "3");
      stored = StoredInts(path);
      EXPECT_EQ(stored["_totalGems"], 87 + 10 - 4);
      EXPECT_EQ(stored["_level"], 3);
      EXPECT_EQ(stored["3-isBought"], 1);
      EXPECT_EQ(stored["5-isBought"], 1);
      EXPECT_EQ(Query(path, "SELECT value FROM settings WHERE key = 'SoundVolume'"), "0.0\n") << "left alone";
    }
    auto stored = StoredInts(path);
    ExpectNothingLowered(stored, "after the session");
    EXPECT_EQ(stored["_totalGems"], 93);
    SqliteSettings next(path);
    EXPECT_EQ(next.GetInt("_highScore", 0), 393);
    EXPECT_EQ(next.GetInt("_totalGems", 0), 93);
  }
}

TEST(SqliteSettingsFaults, AFileLockedForTheWholeSessionIsLeftAsItWas) {
  TempDir dir{"krv-settings"};
  std::string path = dir.File("s.db");
  WriteProgress(path, false);
  std::string bytes = ReadAll(path);
  LockHolder lock(path);
  ASSERT_TRUE(lock.locked());
  Lines report;
  {
    SqliteSettings s(path, Quiet(report));
    Session play(s);
    play.PlayPart(s, 0, 50);
    EXPECT_FALSE(s.hasRead());
  }
  ASSERT_FALSE(report.lines.empty());
  EXPECT_NE(report.lines.back().find("could not be saved"), std::string::npos) << report.lines.back();
  EXPECT_NE(report.lines.back().find("the file was left as it was"), std::string::npos) << report.lines.back();
  lock.Release();
  EXPECT_EQ(ReadAll(path), bytes);
  ExpectNothingLowered(StoredInts(path), "after the session");
}

TEST(SqliteSettingsFaults, AReadOnlyFolderIsReadAndShownThenSavedOnceItIsWritable) {
  // As root, permission bits do not stop writes: the folder is a read-only mount.
  struct Case {
    const char* what;
    bool walAtRest;
    bool logWithChanges;  // a -wal holding the last changes (the high score), as a killed game leaves it
    bool withShm;         // and the -shm beside it
  } cases[] = {{"rollback at rest", false, false, false},
               {"WAL at rest", true, false, false},
               {"a log with changes and its -shm", true, true, true},
               {"a log with changes and no -shm", true, true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir{"krv-settings"};
    std::string folder = dir.File("data");
    fs::create_directory(folder);
    std::string path = folder + "/s.db";
    if (c.logWithChanges) {
      // The file as a killed game leaves it: the high score is only in the log.
      std::string live = dir.File("live.db");
      WriteProgress(live, true);
      Query(live, "UPDATE settings SET value = 300 WHERE key = '_highScore'");
      sqlite3* writer = nullptr;
      sqlite3_open(live.c_str(), &writer);
      sqlite3_exec(writer, "PRAGMA wal_autocheckpoint=0; UPDATE settings SET value = 393 WHERE key = '_highScore'",
                   nullptr, nullptr, nullptr);
      fs::copy_file(live, path);
      fs::copy_file(live + "-wal", path + "-wal");
      if (c.withShm) fs::copy_file(live + "-shm", path + "-shm");
      sqlite3_close(writer);
      ASSERT_GT(fs::file_size(path + "-wal"), 0u);
    } else {
      WriteProgress(path, c.walAtRest);
    }
    std::string bytes = ReadAll(path);
    FaultMount readOnly = FaultMount::ReadOnly(folder);
    if (!readOnly.unavailable().empty()) GTEST_SKIP() << readOnly.unavailable();
    Lines report;
    {
      SqliteSettings s(path, Quiet(report));
      Session play(s);
      if (c.logWithChanges && !c.withShm) {
        // A log cannot be read without a -shm, and one cannot be made: the game plays from the
        // defaults and merges into the file later.
        EXPECT_FALSE(s.hasRead());
        EXPECT_EQ(play.highScore, 0);
        EXPECT_TRUE(Contains(report.lines, "cannot read the settings file")) << Joined(report.lines);
      } else {
        EXPECT_TRUE(s.hasRead());
        EXPECT_EQ(play.highScore, 393) << "the game shows what the file holds, its log included";
        EXPECT_EQ(play.level, 2);
        EXPECT_EQ(play.gems, 87);
      }
      // A file in WAL mode with an empty log is read as it is, without a -shm; one in rollback
      // mode, or with its -shm, opens as usual. The first write tells that it failed.
      if (c.walAtRest && !c.logWithChanges) {
        EXPECT_TRUE(Contains(report.lines, "can be read but not written")) << Joined(report.lines);
      }
      play.PlayPart(s, 0, 400);
      EXPECT_FALSE(s.saving());
      EXPECT_TRUE(Contains(report.lines, "could not save settings")) << Joined(report.lines);
      EXPECT_EQ(ReadAll(path), bytes);
      ASSERT_TRUE(readOnly.SetReadOnly(false));
      play.Spend(s, 5, "3");
      EXPECT_TRUE(s.saving()) << Joined(report.lines);
      EXPECT_TRUE(Contains(report.lines, "saved again"));
    }
    auto stored = StoredInts(path);
    ExpectNothingLowered(stored, c.what);
    EXPECT_EQ(stored["_highScore"], 400);
    EXPECT_EQ(stored["_totalGems"], 87 + 80 - 5);
    EXPECT_EQ(stored["3-isBought"], 1);
    EXPECT_FALSE(fs::exists(path + "-wal")) << "a clean close leaves no log";
    EXPECT_FALSE(fs::exists(path + "-shm"));
  }
}

TEST(SqliteSettingsFaults, AFullDiskAtStartIsReadAndShownThenSavedOnceThereIsSpace) {
  for (bool walAtRest : {false, true}) {
    SCOPED_TRACE(walAtRest ? "WAL at rest" : "rollback at rest");
    TempDir dir{"krv-settings"};
    std::string folder = dir.File("disk");
    fs::create_directory(folder);
    FaultMount disk = FaultMount::Tmpfs(folder, 512 * 1024);
    if (!disk.unavailable().empty()) GTEST_SKIP() << disk.unavailable();
    std::string path = folder + "/s.db";
    WriteProgress(path, walAtRest);
    auto before = StoredInts(path);
    ASSERT_TRUE(disk.Fill());
    Lines report;
    {
      SqliteSettings s(path, Quiet(report));
      EXPECT_TRUE(s.hasRead());
      Session play(s);
      EXPECT_EQ(play.highScore, 393) << "the game shows what the file holds";
      EXPECT_EQ(play.gems, 87);
      play.PlayPart(s, 0, 400);
      EXPECT_FALSE(s.saving());
      // Nothing left beside the file that would stop another program reading it.
      EXPECT_FALSE(fs::exists(path + "-shm"));
      EXPECT_FALSE(fs::exists(path + "-wal"));
      if (!walAtRest) {
        bool readable = false;
        EXPECT_EQ(StoredInts(path, &readable), before);
        EXPECT_TRUE(readable) << "a file in rollback mode is readable on a full disk";
      }
      disk.Free();
      play.Spend(s, 5, "3");
      EXPECT_TRUE(s.saving()) << Joined(report.lines);
    }
    auto stored = StoredInts(path);
    ExpectNothingLowered(stored, "after the session");
    EXPECT_EQ(stored["_highScore"], 400);
    EXPECT_EQ(stored["_totalGems"], 87 + 80 - 5);
    // Closed cleanly, the file is readable by any program even when the disk is full again.
    EXPECT_FALSE(fs::exists(path + "-wal"));
    EXPECT_FALSE(fs::exists(path + "-shm"));
    ASSERT_TRUE(disk.Fill());
    bool readable = false;
    EXPECT_EQ(StoredInts(path, &readable), stored);
    EXPECT_TRUE(readable);
    SqliteSettings next(path, Quiet(report));
    EXPECT_EQ(next.GetInt("_highScore", 0), 400);
  }
}

TEST(SqliteSettingsFaults, AFullDiskAtStartByAFileSizeLimitIsReadThenSavedOnceLifted) {
  // The same without mounting anything: a file size limit refuses every file that would grow, as
  // a full disk does (the -shm, the log, the journal). Set in a child, so nothing else is limited.
  for (bool walAtRest : {false, true}) {
    SCOPED_TRACE(walAtRest ? "WAL at rest" : "rollback at rest");
    TempDir dir{"krv-settings"};
    std::string path = dir.File("s.db");
    WriteProgress(path, walAtRest);
    int status = InChild([&] {
      signal(SIGXFSZ, SIG_IGN);
      rlimit limit{0, RLIM_INFINITY};
      setrlimit(RLIMIT_FSIZE, &limit);
      Lines report;
      SqliteSettings s(path, Quiet(report));
      if (!s.hasRead()) return 1;
      Session play(s);
      if (play.highScore != 393 || play.gems != 87) return 2;
      play.PlayPart(s, 0, 400);
      if (s.saving()) return 3;
      if (fs::exists(path + "-shm") || fs::exists(path + "-wal")) return 4;
      limit.rlim_cur = RLIM_INFINITY;
      setrlimit(RLIMIT_FSIZE, &limit);
      play.Spend(s, 5, "3");
      return s.saving() ? 0 : 5;
    });
    ASSERT_EQ(status, 0);
    auto stored = StoredInts(path);
    ExpectNothingLowered(stored, "after the session");
    EXPECT_EQ(stored["_highScore"], 400);
    EXPECT_EQ(stored["_totalGems"], 87 + 80 - 5);
  }
}

TEST(SqliteSettingsFaults, ACleanCloseLeavesTheFileInRollbackModeWithNothingBesideIt) {
  TempDir dir{"krv-settings"};
  std::string path = dir.File("s.db");
  {
    SqliteSettings s(path);
    s.SetInt("_level", 3);
    EXPECT_EQ(Query(path, "PRAGMA journal_mode"), "wal\n") << "WAL while the game runs";
  }
  EXPECT_EQ(Query(path, "PRAGMA journal_mode"), "delete\n");
  EXPECT_FALSE(fs::exists(path + "-wal"));
  EXPECT_FALSE(fs::exists(path + "-shm"));
  SqliteSettings again(path);
  EXPECT_EQ(again.GetInt("_level", 1), 3);
}
