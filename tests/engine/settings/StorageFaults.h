#pragma once
// Faults of the place a settings file lives, made real for a test and undone mid-test:
// - LockHolder: another process holds an exclusive SQLite lock on the file, as
//   `sqlite3 s.db` with `PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; SELECT 1;` does;
// - FaultMount: a folder mounted over with a read-only bind of itself, or with a small tmpfs
//   that can be filled up, each made usable again by remounting or freeing space.
// Mounting needs root with CAP_SYS_ADMIN (CI runs as root); where it is not allowed, the mount
// says why, and the test skips with that message.

#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace StorageFaults {

// Another process that holds an exclusive lock on the database until Release().
class LockHolder {
 public:
  explicit LockHolder(const std::string& path) {
    int locked[2], release[2];
    if (pipe(locked) != 0 || pipe(release) != 0) return;
    std::fflush(nullptr);
    pid_ = fork();
    if (pid_ == 0) {
      close(locked[0]);
      close(release[1]);
      sqlite3* db = nullptr;
      char ok = 0;
      if (sqlite3_open(path.c_str(), &db) == SQLITE_OK &&
          sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; SELECT count(*) FROM sqlite_master;",
                       nullptr, nullptr, nullptr) == SQLITE_OK)
        ok = 1;
      if (write(locked[1], &ok, 1) != 1) _exit(1);
      char c;
      while (read(release[0], &c, 1) < 0 && errno == EINTR) {
      }
      sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
      sqlite3_close(db);
      _exit(0);
    }
    close(locked[1]);
    close(release[0]);
    release_ = release[1];
    char ok = 0;
    locked_ = read(locked[0], &ok, 1) == 1 && ok == 1;
    close(locked[0]);
  }
  ~LockHolder() { Release(); }
  LockHolder(const LockHolder&) = delete;
  LockHolder& operator=(const LockHolder&) = delete;

  [[nodiscard]] bool locked() const { return locked_; }
  void Release() {
    if (pid_ <= 0) return;
    char c = 1;
    if (write(release_, &c, 1) != 1) kill(pid_, SIGKILL);
    close(release_);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    locked_ = false;
  }

 private:
  pid_t pid_ = -1;
  int release_ = -1;
  bool locked_ = false;
};

// A mount over `dir`, taken away again when this is destroyed.
class FaultMount {
 public:
  // `dir` itself, bound over itself read-only.
  static FaultMount ReadOnly(const std::string& dir) {
    FaultMount m(dir);
    if (mount(dir.c_str(), dir.c_str(), nullptr, MS_BIND, nullptr) != 0) return m.Failed("bind mount");
    m.mounted_ = true;
    if (!m.SetReadOnly(true)) return m.Failed("read-only remount");
    return m;
  }
  // An empty tmpfs of `bytes` over `dir`.
  static FaultMount Tmpfs(const std::string& dir, size_t bytes) {
    FaultMount m(dir);
    std::string data = "size=" + std::to_string(bytes) + ",mode=0755";
    if (mount("tmpfs", dir.c_str(), "tmpfs", 0, data.c_str()) != 0) return m.Failed("tmpfs mount");
    m.mounted_ = true;
    return m;
  }

  FaultMount(FaultMount&& o) noexcept : dir_(std::move(o.dir_)), why_(std::move(o.why_)), mounted_(o.mounted_) {
    o.mounted_ = false;
  }
  FaultMount& operator=(FaultMount&&) = delete;
  ~FaultMount() {
    if (mounted_) umount2(dir_.c_str(), MNT_DETACH);
  }

  // Empty when mounted; else why not (the test skips with it).
  [[nodiscard]] const std::string& unavailable() const { return why_; }

  bool SetReadOnly(bool readOnly) {
    unsigned long flags = MS_REMOUNT | MS_BIND | (readOnly ? MS_RDONLY : 0);
    return mount(nullptr, dir_.c_str(), nullptr, flags, nullptr) == 0;
  }
  // Fills the tmpfs up with a file of zeros, to the last byte it takes.
  bool Fill() {
    int fd = open(Filler().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) return false;
    static const char block[4096] = {};
    for (size_t size = sizeof block; size > 0; size /= 2)
      while (write(fd, block, size) == static_cast<ssize_t>(size)) {
      }
    close(fd);
    return true;
  }
  void Free() { unlink(Filler().c_str()); }

 private:
  explicit FaultMount(std::string dir) : dir_(std::move(dir)) {}
  FaultMount Failed(const char* what) {
    why_ = std::string("cannot make a ") + what + " here (" + std::strerror(errno) +
           "): this test needs root with CAP_SYS_ADMIN";
    return std::move(*this);
  }
  [[nodiscard]] std::string Filler() const { return dir_ + "/filler"; }

  std::string dir_;
  std::string why_;
  bool mounted_ = false;
};

// Writes a new settings file in the game's own table, left in WAL mode (as older versions left
// it) or in rollback mode (as a clean close leaves it now): first `rows` in one statement, each
// given as an SQL values list such as ('SoundVolume', 'float', 0.0), then each of `ints` in a
// statement of its own.
inline void WriteSettingsFile(const std::string& path, bool walAtRest, const std::vector<std::string>& rows,
                              const std::map<std::string, int>& ints) {
  std::string sql = std::string(walAtRest ? "PRAGMA journal_mode=WAL;" : "PRAGMA journal_mode=DELETE;") +
                    "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL,"
                    " type TEXT NOT NULL CHECK (type IN ('int','float','string')), value NOT NULL);";
  if (!rows.empty()) {
    sql += "INSERT INTO settings VALUES ";
    for (size_t i = 0; i < rows.size(); ++i) sql += (i ? ", " : "") + rows[i];
    sql += ";";
  }
  for (auto& [key, value] : ints)
    sql += "INSERT INTO settings VALUES ('" + key + "', 'int', " + std::to_string(value) + ");";
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
  sqlite3_close(db);
}

// The stored integers, read as the sqlite3 tool reads the file (a connection that may write, and
// so, as the last one to close, leaves no -wal or -shm behind); `ok` tells whether it could be.
inline std::map<std::string, int> StoredInts(const std::string& path, bool* ok = nullptr) {
  std::map<std::string, int> values;
  sqlite3* db = nullptr;
  sqlite3_stmt* st = nullptr;
  bool read =
      sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
      sqlite3_prepare_v2(db, "SELECT key, value FROM settings WHERE type = 'int'", -1, &st, nullptr) == SQLITE_OK;
  int rc = SQLITE_DONE;
  while (read && (rc = sqlite3_step(st)) == SQLITE_ROW)
    values[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))] = sqlite3_column_int(st, 1);
  if (ok) *ok = read && rc == SQLITE_DONE;
  sqlite3_finalize(st);
  sqlite3_close(db);
  return values;
}

}  // namespace StorageFaults
