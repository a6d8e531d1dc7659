#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/settings/SqliteSettings.h"

using Engine::SqliteSettings;
namespace fs = std::filesystem;

namespace {

struct TempDir {
  fs::path path;
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "krv-settings-XXXXXX").string();
    path = mkdtemp(pattern.data());
  }
  ~TempDir() { fs::remove_all(path); }
  [[nodiscard]] std::string File(const std::string& name) const { return (path / name).string(); }
};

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
  TempDir dir;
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
  EXPECT_EQ(s.TypeOf("retyped"), Korvanta::SettingsStore::Type::String);
  for (size_t i = 0; i < oddKeys.size(); ++i) EXPECT_EQ(s.GetInt(oddKeys[i], -1), static_cast<int>(i)) << oddKeys[i];
  EXPECT_EQ(Query(path, "SELECT type, value FROM settings WHERE key = '_level'"), "int|4\n");
  EXPECT_EQ(Query(path, "SELECT type FROM settings WHERE key = 'SoundVolume'"), "float\n");
  EXPECT_EQ(Query(path, "SELECT count(*) FROM settings"), std::to_string(4 + oddKeys.size()) + "\n");
  EXPECT_EQ(Query(path, "PRAGMA journal_mode"), "wal\n");
}

TEST(SqliteSettings, TypedReadsGiveTheDefaultForAbsentKeysOrAnotherType) {
  TempDir dir;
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
  TempDir dir;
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

TEST(SqliteSettings, AnUnwritableLocationKeepsTheGameRunningOnValuesInMemory) {
  TempDir dir;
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
  EXPECT_EQ(s.unsavedChanges(), 2u);
  EXPECT_EQ(report.lines.size(), 2u) << "the open problem, and the first failed write; no more";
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
  TempDir dir;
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
    if (s.saving() || s.unsavedChanges() != 2) return 2;
    if (s.GetInt("b", 0) != 2 || s.GetString("c", "") != "three") return 3;
    if (report.lines.size() != 1) return 4;  // said once
    limit.rlim_cur = RLIM_INFINITY;
    setrlimit(RLIMIT_FSIZE, &limit);
    s.SetInt("d", 4);
    if (!s.saving() || s.unsavedChanges() != 0) return 5;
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

TEST(SqliteSettings, AKilledProcessLosesNoWriteItWasToldWasDone) {
  TempDir dir;
  std::string path = dir.File("settings.db");
  // Killed at three different moments; each time every write reported done must be there.
  for (int killAfter : {1, 150, 1500}) {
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
