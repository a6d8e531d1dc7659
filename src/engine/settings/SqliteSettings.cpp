#include "engine/settings/SqliteSettings.h"

#include <pwd.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <thread>
#include <utility>
#include <variant>
#include <vector>

#include "core/Printable.h"

namespace Engine {

namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL,"
    " type TEXT NOT NULL CHECK (type IN ('int','float','string')),"
    " value NOT NULL)";
constexpr const char* kUpsert =
    "INSERT INTO settings (key, type, value) VALUES (?1, ?2, ?3)"
    " ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kDelete = "DELETE FROM settings WHERE key = ?1";
constexpr const char* kSelect = "SELECT key, type, value FROM settings";
constexpr const char* kSelectOne = "SELECT type, value FROM settings WHERE key = ?1";

// A row's value from its type and value columns; empty for a type that is not ours.
StoredValue ReadValue(sqlite3_stmt* st, int typeColumn) {
  using Value = MemorySettings::Value;
  auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, typeColumn));
  std::string_view type = t ? t : "";
  if (type == "int") {
    sqlite3_int64 v = sqlite3_column_int64(st, typeColumn + 1);
    return Value(static_cast<int>(v < INT_MIN ? INT_MIN : (v > INT_MAX ? INT_MAX : v)));
  }
  if (type == "float") return Value(static_cast<float>(sqlite3_column_double(st, typeColumn + 1)));
  if (type == "string") {
    auto* v = reinterpret_cast<const char*>(sqlite3_column_text(st, typeColumn + 1));
    return Value(std::string(v ? v : "", static_cast<size_t>(sqlite3_column_bytes(st, typeColumn + 1))));
  }
  return std::nullopt;
}

bool IsDamage(int rc) {
  rc &= 0xff;
  return rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT;
}

// mkdir -p for the folder that holds `path`.
bool MakeFolders(const std::string& path) {
  auto slash = path.find_last_of('/');
  if (slash == std::string::npos || slash == 0) return true;
  std::string dir = path.substr(0, slash);
  for (size_t i = 1; i <= dir.size(); ++i) {
    if (i != dir.size() && dir[i] != '/') continue;
    std::string part = dir.substr(0, i);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  struct stat st {};
  return stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool Exists(const std::string& path) {
  struct stat st {};
  return lstat(path.c_str(), &st) == 0;
}

// The size of a file, or -1 when there is none.
long long SizeOf(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 ? static_cast<long long>(st.st_size) : -1;
}

// The -wal and -shm files SQLite keeps beside a database in WAL mode.
struct Companions {
  bool wal = false, shm = false;
  static Companions Of(const std::string& path) { return {Exists(path + "-wal"), Exists(path + "-shm")}; }
};

// A failed open of a WAL database on a full disk or in an odd folder leaves an empty -wal and a
// -shm of a few bytes that no connection ever set up (a working one is at least 32 KB). Those
// made by this attempt are removed again, so that they do not stand in the way of other
// programs; anything that was there before, or that a working connection uses, stays.
void RemoveFailedCompanions(const std::string& path, const Companions& before) {
  if (before.wal || before.shm) return;
  long long wal = SizeOf(path + "-wal"), shm = SizeOf(path + "-shm");
  if (wal > 0 || shm >= 32768) return;
  if (shm >= 0) std::remove((path + "-shm").c_str());
  if (wal == 0) std::remove((path + "-wal").c_str());
}

// `path` as an SQLite URI naming the same file.
std::string FileUri(const std::string& path) {
  std::string uri = path.empty() || path[0] != '/' ? "file:" : "file://";
  static const char* hex = "0123456789ABCDEF";
  for (unsigned char c : path) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += hex[c >> 4];
      uri += hex[c & 15];
    }
  }
  return uri;
}

// Why a file cannot be written, where its folder or the file say so; empty otherwise.
std::string WhyNotWritable(const std::string& path) {
  auto slash = path.find_last_of('/');
  std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
  if (access(dir.c_str(), W_OK) != 0) return "its folder cannot be written: " + std::string(std::strerror(errno));
  if (access(path.c_str(), W_OK) != 0 && errno != ENOENT)
    return "it cannot be written: " + std::string(std::strerror(errno));
  return {};
}

// Errors that say another connection holds a lock: the file is there, just not now.
bool IsBusy(int rc) {
  rc &= 0xff;
  return rc == SQLITE_BUSY || rc == SQLITE_LOCKED;
}

// Waiting for a lock while the game writes during play (another copy of the game committing).
constexpr int kWriteBusyMs = 200;

// WAL frames after which the log is copied into the file (SQLite's own automatic threshold),
// once the writes pause for a moment.
constexpr int kCheckpointFrames = 1000;
// How long the writes must have paused for. During play the game writes about once a second
// (a new best score), so the copy runs between two of them.
constexpr auto kQuiet = std::chrono::milliseconds(100);
// A log this long (32 MB of 4 KB pages) is copied even while writes go on, so that writes that
// never pause do not fill the disk.
constexpr int kMostFrames = 8192;

// Copies the WAL into the database file on a thread and a connection of its own. SQLite would do
// it inside the commit that crosses the threshold, with the syncs of the file, which stalls that
// write (and the frame that made it) for milliseconds. A passive checkpoint takes no lock a writer
// waits for, and what was committed is in the log either way, so a killed game loses nothing.
// Two more things would still hold up a write, so both happen in a pause of the writes:
// - the copy takes SQLite's in-process lock on the log's index for each of its steps (as the
//   writing connection does at every transaction's start and end), and a copy the machine
//   preempts in one of them holds up a write for as long as it is off the CPU;
// - once all of the log is copied, the next write starts it over and syncs the log's new header
//   (a sync of the file on the writing thread, 5 to 30 ms here). The checkpoint's thread makes
//   that write itself (the file's user_version, set to what it is), unless the game wrote
//   meanwhile.
// While writes never pause the log is not copied until it reaches kMostFrames (and even then it
// cannot start over: a copy under way always leaves the newest frames behind; it does at the
// next pause).
class Checkpointer {
 public:
  using Clock = std::chrono::steady_clock;
  explicit Checkpointer(std::string path) : path_(std::move(path)), thread_([this] { Run(); }) {}
  ~Checkpointer() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    wake_.notify_one();
    thread_.join();
  }
  Checkpointer(const Checkpointer&) = delete;
  Checkpointer& operator=(const Checkpointer&) = delete;
  // After each commit of the writing connection, with the frames now in the log: a checkpoint
  // for every threshold's worth of new frames (the log starts again from 0 once all of it was
  // copied, unless a reader held it then).
  void Committed(int frames) {
    lastWrite_.store(Clock::now().time_since_epoch().count(), std::memory_order_relaxed);
    if (frames < requestedAt_) requestedAt_ = 0;
    const bool full = frames >= kMostFrames;
    if (frames - requestedAt_ < kCheckpointFrames && !(full && !fullAsked_)) return;
    requestedAt_ = frames;
    fullAsked_ = full;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      wanted_ = true;
      now_ = now_ || full;
    }
    wake_.notify_one();
  }

 private:
  void Run() {
    sqlite3* db = nullptr;
    for (;;) {
      {
        std::unique_lock<std::mutex> lock(mutex_);
        wake_.wait(lock, [this] { return wanted_ || stop_; });
        // Until the writes pause (or the log is full, or the store closes).
        for (;;) {
          if (stop_ || now_) break;
          const Clock::time_point last{Clock::duration(lastWrite_.load(std::memory_order_relaxed))};
          const auto quietFor = Clock::now() - last;
          if (quietFor >= kQuiet) break;
          wake_.wait_for(lock, kQuiet - quietFor);
        }
        if (stop_) break;
        wanted_ = now_ = false;
      }
      if (!db) {
        // A read first, so that the connection knows the file is in WAL mode.
        if (sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
            sqlite3_exec(db, "PRAGMA schema_version", nullptr, nullptr, nullptr) != SQLITE_OK) {
          sqlite3_close(db);
          db = nullptr;
          continue;  // tried again at the next request
        }
        sqlite3_wal_autocheckpoint(db, 0);  // its own one-page writes never copy the log inside them
      }
      const Clock::rep before = lastWrite_.load(std::memory_order_relaxed);
      int logFrames = 0, copied = 0;
      if (sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames, &copied) == SQLITE_OK &&
          logFrames > 0 && copied == logFrames && lastWrite_.load(std::memory_order_relaxed) == before)
        StartLogOver(db);
    }
    sqlite3_close(db);
  }

  // A write of nothing new, so that the new log's header is synced here. Skipped when the game
  // holds the write lock (then its write starts the log over).
  static void StartLogOver(sqlite3* db) {
    sqlite3_stmt* st = nullptr;
    int version = 0;
    if (sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
      version = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return;
    const std::string set = "PRAGMA user_version=" + std::to_string(version);
    if (sqlite3_exec(db, set.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
      sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  }

  std::string path_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool wanted_ = false, now_ = false, stop_ = false;
  std::atomic<Clock::rep> lastWrite_{0};
  int requestedAt_ = 0;     // the writing thread's own
  bool fullAsked_ = false;  // the writing thread's own: a full log was told
  std::thread thread_;
};

}  // namespace

struct SqliteSettings::Db {
  sqlite3* handle = nullptr;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* remove = nullptr;
  sqlite3_stmt* selectOne = nullptr;
  bool wal = false;  // the file is in WAL mode on this connection
  // Why the table or the statements could not be made at open (a device such as /dev/full, a
  // full disk): a later write tells this rather than the message of whatever call ran last.
  std::string setupWhy;
  std::unique_ptr<Checkpointer> checkpointer;
  // The file this connection opened, to tell when it is removed or replaced under it.
  dev_t device = 0;
  ino_t inode = 0;
  bool known = false;
  ~Db() {
    checkpointer.reset();
    Finalize();
    sqlite3_close(handle);  // the last connection to close also checkpoints the WAL
  }
  // From here the WAL is copied into the file off the writing thread (see Checkpointer).
  void CheckpointAside(const std::string& path) {
    if (checkpointer) return;
    checkpointer = std::make_unique<Checkpointer>(path);
    sqlite3_wal_hook(
        handle,
        [](void* self, sqlite3*, const char*, int frames) {
          static_cast<Checkpointer*>(self)->Committed(frames);
          return SQLITE_OK;
        },
        checkpointer.get());
  }
  void Finalize() {
    sqlite3_finalize(upsert);
    sqlite3_finalize(remove);
    sqlite3_finalize(selectOne);
    upsert = remove = selectOne = nullptr;
  }
  // SQLite's message, with the system's reason where there is one ("disk I/O error: No space
  // left on device").
  std::string Error() const {
    if (!handle) return "cannot open";
    std::string message = sqlite3_errmsg(handle);
    const int code = sqlite3_errcode(handle) & 0xff, system = sqlite3_system_errno(handle);
    // (A file that cannot be opened tells of the last one tried, often a -shm that is not there.)
    if (system != 0 &&
        (code == SQLITE_IOERR || code == SQLITE_READONLY || (code == SQLITE_CANTOPEN && system != ENOENT)))
      message += std::string(": ") + std::strerror(system);
    return message;
  }
  int Exec(const char* sql) { return sqlite3_exec(handle, sql, nullptr, nullptr, nullptr); }
  // The journal mode after the pragma (empty when it failed, with the error in `rc`).
  std::string JournalMode(const char* pragma, int* rc = nullptr) {
    sqlite3_stmt* st = nullptr;
    std::string mode;
    int step = sqlite3_prepare_v2(handle, pragma, -1, &st, nullptr);
    if (step == SQLITE_OK) step = sqlite3_step(st);
    if (step == SQLITE_ROW) {
      auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
      mode = text ? text : "";
      step = SQLITE_OK;
    }
    sqlite3_finalize(st);
    if (rc) *rc = step;
    return mode;
  }
  int SwitchToWal(const std::string& path) {
    int rc = SQLITE_OK;
    wal = JournalMode("PRAGMA journal_mode=WAL", &rc) == "wal";
    if (wal) CheckpointAside(path);
    return rc;
  }
  // Back to a rollback journal, so that the file at rest needs no -wal or -shm to be read. Only
  // the last connection can do that; with another one open it stays as it is.
  void LeaveInRollbackMode() {
    if (!handle || !wal) return;
    checkpointer.reset();
    Finalize();
    sqlite3_busy_timeout(handle, 0);
    JournalMode("PRAGMA journal_mode=DELETE");
  }
};

SqliteSettings::SqliteSettings(std::string path, Reporter report)
    : SqliteSettings(std::move(path), Options{std::move(report), {}, {}}) {}

SqliteSettings::SqliteSettings(std::string path, Options options)
    : path_(std::move(path)), shown_(Printable(path_)), options_(std::move(options)) {
  // The table's CHECK on the type is an IN list, which SQLite evaluates with a small temporary
  // b-tree on every write. By default each one starts with a bulk page-cache allocation of
  // some 80 KB that the allocator hands back to the system at once, and the page faults of
  // taking it again cost more than the write. Without the bulk start, pages come one by one
  // from ordinary heap blocks. Memory statistics, which nothing reads, would take a mutex that
  // the checkpoint's thread shares on every allocation. Only possible before SQLite's first use
  // in the process.
  static const bool configured = sqlite3_config(SQLITE_CONFIG_PAGECACHE, nullptr, 0, 0) == SQLITE_OK &&
                                 sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK;
  (void)configured;
  SetMergePolicy(options_.merge);
  Open(true);
  if (!unsaved_.empty()) Flush();  // what was salvaged from a damaged file goes into the new one
}

SqliteSettings::~SqliteSettings() {
  // Nothing may leave a destructor: should building a message run out of memory, the rest is given
  // up (the connection still closes with db_).
  try {
    if (!foreign_) FollowRemovedFile();
    if (!unsaved_.empty() && !foreign_) {
      // A last try, waiting for a lock as at start: what is not written now is lost.
      closing_ = true;
      if (!db_) Open(false);
      std::string why = openWhy_;
      if (!WriteNow(why)) {
        Report(std::to_string(unsaved_.size()) + " settings changed in this session could not be saved to " + shown_ +
               " (" + why + ")" + (hasRead() ? "" : "; the file was left as it was"));
      } else if (failing_) {
        Report("settings are saved again to " + shown_);
      }
    }
    if (db_) db_->LeaveInRollbackMode();
  } catch (...) {
  }
}

std::string SqliteSettings::DefaultPath() {
  // Only an absolute XDG_DATA_HOME counts; a relative one is to be ignored.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') return std::string(xdg) + "/korvanta/settings.db";
  const char* home = std::getenv("HOME");
  if (!home || !*home) {
    if (auto* pw = getpwuid(getuid())) home = pw->pw_dir;
  }
  return std::string(home && *home ? home : ".") + "/.local/share/korvanta/settings.db";
}

void SqliteSettings::Report(const std::string& line) const {
  if (options_.report)
    options_.report(line);
  else
    std::fprintf(stderr, "korvanta: %s\n", line.c_str());
}

bool SqliteSettings::saving() const { return db_ && db_->upsert && unsaved_.empty(); }

void SqliteSettings::Open(bool atStart) {
  db_.reset();
  if (!MakeFolders(path_)) {
    openWhy_ = std::string("cannot create its folder: ") + std::strerror(errno);
    if (!openReported_)
      Report("cannot create the folder for the settings file " + shown_ + " (" + std::strerror(errno) +
             "); settings are kept in memory only");
    openReported_ = true;
    return;
  }
  const int busyMs = atStart || closing_ ? options_.startBusyMs : options_.playBusyMs;
  MemorySettings salvaged;  // what could still be read from a damaged file
  bool replaced = false;    // the damaged file was moved aside: a new, empty one
  for (int attempt = 0; attempt < 2; ++attempt) {
    Companions before = Companions::Of(path_);
    auto db = std::make_unique<Db>();
    int rc = sqlite3_open_v2(path_.c_str(), &db->handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    std::string why;
    MemorySettings rows;
    Verdict verdict = Verdict::Unusable;
    if (rc == SQLITE_OK) {
      sqlite3_busy_timeout(db->handle, busyMs);  // before the first read: another program's lock
      verdict = Prepare(*db, rows, why);
    } else {
      why = db->Error();
      verdict = IsDamage(rc) ? Verdict::Damaged : (IsBusy(rc) ? Verdict::Busy : Verdict::Unusable);
    }
    if (verdict == Verdict::Foreign) {
      // Another program's database: not a byte of it is changed, and the game keeps its
      // settings in memory for this session.
      db.reset();
      foreign_ = true;
      Loaded(rows, atStart);
      Report("the settings file " + shown_ + " is a database of another program (" + why +
             "); it is left untouched and settings are kept in memory only");
      openReported_ = true;
      return;
    }
    if (verdict == Verdict::Ok) {
      sqlite3_busy_timeout(db->handle, kWriteBusyMs);
      // Rows salvaged from a damaged file go into the new one.
      for (auto& [key, value] : salvaged.values())
        if (!rows.Find(key)) rows.Put(key, &value);
      const bool lateFirstRead = !atStart && !hasRead();
      Loaded(rows, atStart);
      if (replaced) RewriteAll();
      struct stat st {};
      if (stat(path_.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        db->device = st.st_dev;
        db->inode = st.st_ino;
        db->known = true;
      }
      db_ = std::move(db);
      openWhy_.clear();
      if (lateFirstRead)
        Report("the settings file " + shown_ +
               " can be read now; what this session changed is merged into what it holds, so that no stored "
               "progress is lowered");
      return;
    }
    db.reset();
    if (verdict == Verdict::Damaged && attempt == 0) {
      salvaged = std::move(rows);
      if (MoveAside(why, salvaged.values().size())) {
        replaced = true;
        continue;
      }
      salvaged.Clear();
    }
    if (verdict != Verdict::Busy) RemoveFailedCompanions(path_, before);
    if (verdict == Verdict::Unusable)
      if (std::string notWritable = WhyNotWritable(path_); !notWritable.empty()) why += "; " + notWritable;
    openWhy_ = why;
    if (atStart && verdict == Verdict::Unusable) {
      // It may still be read as it is, without writing anything beside it.
      std::string readWhy;
      if (ReadUnwritable(rows, readWhy)) {
        Loaded(rows, true);
        Report("the settings file " + shown_ + " can be read but not written (" + why +
               "); the game goes on with what it holds, keeps changes in memory and saves them once it can");
        openReported_ = true;
        return;
      }
      if (!readWhy.empty()) why += "; " + readWhy;
      openWhy_ = why;
    }
    // During play a failed open is told by the failed write it was for.
    if (atStart && !openReported_) {
      if (verdict == Verdict::Busy)
        Report("the settings file " + shown_ + " is locked by another program (" + why +
               "); the game starts from default settings, keeps this session's changes in memory and merges "
               "them into the file once it can be read, so that no stored progress is lowered");
      else if (!Exists(path_))
        Report("cannot create the settings file " + shown_ + " (" + why +
               "); the game starts from default settings and keeps changes in memory until it can be created");
      else
        Report("cannot read the settings file " + shown_ + " (" + why +
               "); the game starts from default settings, keeps this session's changes in memory and merges "
               "them into the file once it can be read, so that no stored progress is lowered");
    }
    openReported_ = true;
    return;
  }
}

SqliteSettings::Verdict SqliteSettings::Check(Db& db, MemorySettings& rows, std::string& why) {
  // A quick check reads every page: garbage, truncation and broken pages show here, before any
  // of it is believed.
  sqlite3_stmt* check = nullptr;
  int rc = sqlite3_prepare_v2(db.handle, "PRAGMA quick_check", -1, &check, nullptr);
  if (rc == SQLITE_OK) {
    rc = sqlite3_step(check);
    if (rc == SQLITE_ROW) {
      auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
      if (!text || std::strcmp(text, "ok") != 0) {
        why = std::string("damaged: ") + (text ? text : "?");
        sqlite3_finalize(check);
        std::string ignored;
        LoadRows(db, rows, ignored);  // whatever is still readable is kept
        return Verdict::Damaged;
      }
      rc = SQLITE_OK;
    }
  }
  sqlite3_finalize(check);
  if (rc != SQLITE_OK && rc != SQLITE_DONE) {
    why = db.Error();
    if (IsBusy(rc)) return Verdict::Busy;
    if (!IsDamage(rc)) return Verdict::Unusable;
    std::string ignored;
    LoadRows(db, rows, ignored);
    return Verdict::Damaged;
  }
  // Read before anything is changed, so that a file that is not ours is moved aside untouched.
  return LoadRows(db, rows, why);
}

SqliteSettings::Verdict SqliteSettings::Prepare(Db& db, MemorySettings& rows, std::string& why) {
  Verdict read = Check(db, rows, why);
  if (read != Verdict::Ok) return read;
  // A file that can be read but not written is still read: these may fail, and then writes
  // report it. Without a WAL (read-only folder, full disk) the file stays in rollback mode.
  if (IsDamage(db.SwitchToWal(path_))) return why = db.Error(), Verdict::Damaged;
  db.Exec("PRAGMA synchronous=NORMAL");
  if (db.Exec(kSchema) != SQLITE_OK) db.setupWhy = db.Error();
  for (auto [sql, statement] : {std::pair{kUpsert, &db.upsert}, {kDelete, &db.remove}, {kSelectOne, &db.selectOne}})
    if (sqlite3_prepare_v2(db.handle, sql, -1, statement, nullptr) != SQLITE_OK && db.setupWhy.empty())
      db.setupWhy = db.Error();
  return Verdict::Ok;
}

bool SqliteSettings::ReadUnwritable(MemorySettings& rows, std::string& why) const {
  if (!Exists(path_)) return false;
  // Read as an unchanging file: no lock, no -shm. Only complete when no log holds changes that
  // are not in the file yet, and right only when no journal of an unfinished write is there.
  for (const char* log : {"-wal", "-journal"}) {
    if (SizeOf(path_ + log) > 0) {
      why = "its log " + shown_ + log + " cannot be read";
      return false;
    }
  }
  Db db;
  if (sqlite3_open_v2((FileUri(path_) + "?immutable=1").c_str(), &db.handle, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                      nullptr) != SQLITE_OK)
    return false;
  rows.Clear();
  return Check(db, rows, why) == Verdict::Ok;
}

SqliteSettings::Verdict SqliteSettings::LoadRows(Db& db, MemorySettings& rows, std::string& why) {
  sqlite3_stmt* select = nullptr;
  int rc = sqlite3_prepare_v2(db.handle, kSelect, -1, &select, nullptr);
  if (rc != SQLITE_OK) {
    why = db.Error();
    sqlite3_finalize(select);
    if (IsBusy(rc)) return Verdict::Busy;
    // No table at all (a new file that could not be written) is an empty store, unless the file
    // holds tables of another program; a table of another shape is not our file.
    if (why.find("no such table") != std::string::npos) {
      sqlite3_stmt* tables = nullptr;
      bool others = false;
      if (sqlite3_prepare_v2(db.handle, "SELECT count(*) FROM sqlite_master", -1, &tables, nullptr) == SQLITE_OK &&
          sqlite3_step(tables) == SQLITE_ROW)
        others = sqlite3_column_int(tables, 0) > 0;
      sqlite3_finalize(tables);
      if (!others) return Verdict::Ok;
      why = "it holds no settings table";
      return Verdict::Foreign;
    }
    if (!IsDamage(rc) && (rc & 0xff) != SQLITE_ERROR) return Verdict::Unusable;
    why = "not a settings file: " + why;
    return Verdict::Damaged;
  }
  while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
    auto* k = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
    std::string key(k ? k : "", static_cast<size_t>(sqlite3_column_bytes(select, 0)));
    if (StoredValue value = ReadValue(select, 1)) rows.Put(key, &*value);
  }
  sqlite3_finalize(select);
  if (rc == SQLITE_DONE) return Verdict::Ok;
  why = db.Error();
  if (IsBusy(rc)) return Verdict::Busy;
  return IsDamage(rc) ? Verdict::Damaged : Verdict::Unusable;
}

bool SqliteSettings::MoveAside(const std::string& why, size_t readable) {
  std::string aside = path_ + ".damaged-" + std::to_string(static_cast<long long>(std::time(nullptr)));
  for (int n = 1; Exists(aside); ++n)
    aside = path_ + ".damaged-" + std::to_string(static_cast<long long>(std::time(nullptr))) + "-" + std::to_string(n);
  if (std::rename(path_.c_str(), aside.c_str()) != 0) return false;
  // The logs that belonged to the bad file must not be replayed into the new one.
  std::rename((path_ + "-wal").c_str(), (aside + "-wal").c_str());
  std::rename((path_ + "-journal").c_str(), (aside + "-journal").c_str());
  std::remove((path_ + "-shm").c_str());
  movedAside_ = aside;
  Report("the settings file " + shown_ + " could not be read (" + why + "); it was moved to " + Printable(aside) +
         (readable ? "; the " + std::to_string(readable) + " settings still readable in it are kept"
                   : " and the game starts from default settings"));
  return true;
}

bool SqliteSettings::Reload() {
  if (!db_ || foreign_ || !hasRead()) return false;
  MemorySettings rows;
  std::string why;
  // A lock of another copy's write lasts microseconds; a read that fails now is tried next time.
  if (LoadRows(*db_, rows, why) != Verdict::Ok) return false;
  return Adopt(rows);
}

void SqliteSettings::ReadLate() {
  if (!foreign_) Open(false);
}

void SqliteSettings::FollowRemovedFile() {
  if (!db_ || !db_->known) return;
  struct stat st {};
  const bool gone = stat(path_.c_str(), &st) != 0 && errno == ENOENT;
  if (!gone && st.st_dev == db_->device && st.st_ino == db_->inode) return;
  // SQLite would go on writing into the removed file, and everything would vanish with it at
  // the end of the session. A removed file is made again with every value of the session; a file
  // put in its place is read and merged with as another copy's would be.
  db_.reset();
  if (!removedReported_)
    Report("the settings file " + shown_ +
           (gone ? " was removed while the game ran; it is made again with every "
                   "setting of this session"
                 : " was replaced while the game ran; this session's changes are "
                   "merged into the new one"));
  removedReported_ = true;
  Open(false);
  if (gone && db_) RewriteAll();
}

void SqliteSettings::WriteUnsavedChanges() {
  if (foreign_) return;  // said at start: kept in memory
  FollowRemovedFile();
  if (!db_ && hasRead()) Open(false);  // it failed before: open (and read) it again
  Flush();
}

void SqliteSettings::Flush() {
  std::string why;
  if (WriteNow(why)) {
    if (failing_) Report("settings are saved again to " + shown_);
    failing_ = false;
    return;
  }
  if (!failing_) {
    if (!hasRead())
      Report("could not save settings to " + shown_ + " (it could not be read yet: " + why +
             "); the game goes on with the changes in memory and merges them into the file once it can be read");
    else
      Report("could not save settings to " + shown_ + " (" + why +
             "); the game goes on with the changes in memory and tries again at the next change");
  }
  failing_ = true;
}

bool SqliteSettings::WriteNow(std::string& why) {
  if (!hasRead() || !db_) {  // never written before it is read
    why = openWhy_.empty() ? "not open" : openWhy_;
    return false;
  }
  if (!db_->wal) db_->SwitchToWal(path_);  // it could not be switched at open (full disk, read-only)
  int rc = SQLITE_OK;
  if (db_->upsert && db_->remove && db_->selectOne && WriteUnsaved(why, rc)) return true;
  if ((rc & 0xff) == SQLITE_FULL && db_->wal) {
    // The log itself may be what fills the disk: moved into the file and emptied, it gives its
    // space back.
    if (sqlite3_wal_checkpoint_v2(db_->handle, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr) == SQLITE_OK &&
        WriteUnsaved(why, rc))
      return true;
  }
  if (!db_->upsert || !db_->remove || !db_->selectOne) {
    why = db_->setupWhy.empty() ? db_->Error() : db_->setupWhy;
    rc = SQLITE_CANTOPEN;
  }
  // A full disk is tried again on this connection. Anything else (read-only, a lock, a broken
  // log) is opened and read again before the next write, as the file may have changed.
  if ((rc & 0xff) != SQLITE_FULL) {
    openWhy_ = why;
    db_.reset();
  }
  return false;
}

bool SqliteSettings::WriteUnsaved(std::string& why, int& rc) {
  // A secret (the board's bearer key) is kept in clear: the file and its logs become readable by
  // their owner alone before it reaches them.
  if (UnsavedSecret())
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
      const std::string file = path_ + suffix;
      struct stat st {};
      if (stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 077) != 0)
        chmod(file.c_str(), st.st_mode & 0700);
    }
  // One transaction that holds the write lock from its start, so that no other copy of the game
  // writes between the read of a key and the write of its merge.
  if ((rc = db_->Exec("BEGIN IMMEDIATE")) != SQLITE_OK) {
    why = db_->Error();
    return false;
  }
  int readRc = SQLITE_OK;
  auto now = [this, &readRc](std::string_view key) -> StoredValue {
    sqlite3_stmt* st = db_->selectOne;
    sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    StoredValue value;
    int step = sqlite3_step(st);
    if (step == SQLITE_ROW)
      value = ReadValue(st, 0);
    else if (step != SQLITE_DONE)
      readRc = step;
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    return value;
  };
  std::vector<std::pair<const std::string*, StoredValue>> written;
  written.reserve(unsaved_.size());
  for (auto& key : unsaved_) written.emplace_back(&key, ToStore(key, now));
  bool ok = readRc == SQLITE_OK;
  if (!ok) {
    rc = readRc;
    why = db_->Error();
  }
  for (auto& [key, value] : written) {
    if (!ok) break;
    sqlite3_stmt* st = db_->upsert;
    if (!value) {
      st = db_->remove;
    } else if (auto* i = std::get_if<int>(&*value)) {
      sqlite3_bind_text(st, 2, "int", 3, SQLITE_STATIC);
      sqlite3_bind_int64(st, 3, *i);
    } else if (auto* f = std::get_if<float>(&*value)) {
      sqlite3_bind_text(st, 2, "float", 5, SQLITE_STATIC);
      sqlite3_bind_double(st, 3, static_cast<double>(*f));
    } else {
      const auto& text = std::get<std::string>(*value);
      sqlite3_bind_text(st, 2, "string", 6, SQLITE_STATIC);
      sqlite3_bind_text(st, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    }
    sqlite3_bind_text(st, 1, key->data(), static_cast<int>(key->size()), SQLITE_STATIC);
    rc = sqlite3_step(st);
    if (rc != SQLITE_DONE) why = db_->Error();
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    if (rc != SQLITE_DONE)
      ok = false;
    else
      rc = SQLITE_OK;
  }
  if (ok && options_.trace) {
    // One line per transaction, told before it is committed; a commit that fails says so next.
    std::string line;
    for (auto& [key, value] : written) line += (line.empty() ? "" : ", ") + Describe(*key, value);
    options_.trace("stored " + line);
  }
  if (ok && (rc = db_->Exec("COMMIT")) != SQLITE_OK) {
    why = db_->Error();
    ok = false;
    if (options_.trace) options_.trace("not stored: " + why);
  }
  if (!ok) {
    db_->Exec("ROLLBACK");
    return false;
  }
  for (auto& [key, value] : written) Stored(*key, value);
  unsaved_.clear();
  return true;
}

}  // namespace Engine
