#include "platform/settings/SqliteSettings.h"

#include <pwd.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <variant>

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

}  // namespace

struct SqliteSettings::Db {
  sqlite3* handle = nullptr;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* remove = nullptr;
  ~Db() {
    sqlite3_finalize(upsert);
    sqlite3_finalize(remove);
    sqlite3_close(handle);  // the last connection to close also checkpoints the WAL
  }
  std::string Error() const { return handle ? sqlite3_errmsg(handle) : "cannot open"; }
  int Exec(const char* sql) { return sqlite3_exec(handle, sql, nullptr, nullptr, nullptr); }
};

SqliteSettings::SqliteSettings(std::string path, Reporter report) : path_(std::move(path)), report_(std::move(report)) {
  // The table's CHECK on the type is an IN list, which SQLite evaluates with a small temporary
  // b-tree on every write. By default each one starts with a bulk page-cache allocation of
  // some 80 KB that the allocator hands back to the system at once, and the page faults of
  // taking it again cost more than the write. Without the bulk start, pages come one by one
  // from ordinary heap blocks. Only possible before SQLite's first use in the process.
  static const bool configured = sqlite3_config(SQLITE_CONFIG_PAGECACHE, nullptr, 0, 0) == SQLITE_OK;
  (void)configured;
  Open(true);
}

SqliteSettings::~SqliteSettings() = default;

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
  if (report_)
    report_(line);
  else
    std::fprintf(stderr, "korvanta: %s\n", line.c_str());
}

bool SqliteSettings::saving() const { return db_ && db_->upsert && unsaved_.empty(); }

void SqliteSettings::Open(bool initial) {
  db_.reset();
  if (!MakeFolders(path_)) {
    if (!openReported_)
      Report("cannot create the folder for the settings file " + path_ + " (" + std::strerror(errno) +
             "); settings are kept in memory only");
    openReported_ = true;
    return;
  }
  Korvanta::MemorySettings salvaged;  // what could still be read from a damaged file
  for (int attempt = 0; attempt < 2; ++attempt) {
    auto db = std::make_unique<Db>();
    int rc = sqlite3_open_v2(path_.c_str(), &db->handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    std::string why;
    Korvanta::MemorySettings rows;
    Verdict verdict = rc == SQLITE_OK ? Prepare(*db, rows, why) : (IsDamage(rc) ? Verdict::Damaged : Verdict::Unusable);
    if (rc != SQLITE_OK) why = db->Error();
    if (verdict == Verdict::Ok) {
      db_ = std::move(db);
      // Opened late (it failed before): what the game changed since wins over the file.
      auto take = [&](const Korvanta::MemorySettings& from, bool unsaved) {
        for (auto& [key, value] : from.Values()) {
          if (!initial && (memory_.TypeOf(key) != Type::None || unsaved_.count(key))) continue;
          if (auto* i = std::get_if<int>(&value))
            memory_.SetInt(key, *i);
          else if (auto* f = std::get_if<float>(&value))
            memory_.SetFloat(key, *f);
          else
            memory_.SetString(key, std::get<std::string>(value));
          if (unsaved) unsaved_.insert(key);
        }
      };
      take(rows, false);
      take(salvaged, true);  // into the new file
      if (!unsaved_.empty()) Flush();
      return;
    }
    db.reset();
    if (verdict == Verdict::Damaged && attempt == 0) {
      salvaged = std::move(rows);
      if (MoveAside(why, salvaged.Values().size())) continue;
      salvaged.Clear();
    }
    if (!openReported_)
      Report("cannot use the settings file " + path_ + " (" + why + "); settings are kept in memory only");
    openReported_ = true;
    return;
  }
}

SqliteSettings::Verdict SqliteSettings::Prepare(Db& db, Korvanta::MemorySettings& rows, std::string& why) {
  sqlite3_busy_timeout(db.handle, 200);  // another copy of the game writing at this moment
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
    if (!IsDamage(rc)) return Verdict::Unusable;
    std::string ignored;
    LoadRows(db, rows, ignored);
    return Verdict::Damaged;
  }
  // Read before anything is changed, so that a file that is not ours is moved aside untouched.
  Verdict loaded = LoadRows(db, rows, why);
  if (loaded != Verdict::Ok) return loaded;
  // A read-only file can still be read: these may fail, and then writes report it.
  rc = db.Exec("PRAGMA journal_mode=WAL");
  if (IsDamage(rc)) return why = db.Error(), Verdict::Damaged;
  db.Exec("PRAGMA synchronous=NORMAL");
  db.Exec(kSchema);
  sqlite3_prepare_v2(db.handle, kUpsert, -1, &db.upsert, nullptr);
  sqlite3_prepare_v2(db.handle, kDelete, -1, &db.remove, nullptr);
  return Verdict::Ok;
}

SqliteSettings::Verdict SqliteSettings::LoadRows(Db& db, Korvanta::MemorySettings& rows, std::string& why) {
  sqlite3_stmt* select = nullptr;
  int rc = sqlite3_prepare_v2(db.handle, kSelect, -1, &select, nullptr);
  if (rc != SQLITE_OK) {
    why = db.Error();
    sqlite3_finalize(select);
    // No table at all (a new file that could not be written) is an empty store; a table of
    // another shape is not our file.
    if (why.find("no such table") != std::string::npos) return Verdict::Ok;
    why = "not a settings file: " + why;
    return Verdict::Damaged;
  }
  while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
    auto* k = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
    std::string key(k ? k : "", static_cast<size_t>(sqlite3_column_bytes(select, 0)));
    auto* t = reinterpret_cast<const char*>(sqlite3_column_text(select, 1));
    std::string_view type = t ? t : "";
    if (type == "int") {
      sqlite3_int64 v = sqlite3_column_int64(select, 2);
      rows.SetInt(key, static_cast<int>(v < INT_MIN ? INT_MIN : (v > INT_MAX ? INT_MAX : v)));
    } else if (type == "float") {
      rows.SetFloat(key, static_cast<float>(sqlite3_column_double(select, 2)));
    } else if (type == "string") {
      auto* v = reinterpret_cast<const char*>(sqlite3_column_text(select, 2));
      rows.SetString(key, std::string_view(v ? v : "", static_cast<size_t>(sqlite3_column_bytes(select, 2))));
    }
  }
  sqlite3_finalize(select);
  if (rc == SQLITE_DONE) return Verdict::Ok;
  why = db.Error();
  return IsDamage(rc) ? Verdict::Damaged : Verdict::Unusable;
}

bool SqliteSettings::MoveAside(const std::string& why, size_t readable) {
  std::string aside = path_ + ".damaged-" + std::to_string(static_cast<long long>(std::time(nullptr)));
  for (int n = 1; Exists(aside); ++n)
    aside = path_ + ".damaged-" + std::to_string(static_cast<long long>(std::time(nullptr))) + "-" + std::to_string(n);
  if (std::rename(path_.c_str(), aside.c_str()) != 0) return false;
  // The log that belonged to the bad file must not be replayed into the new one.
  std::rename((path_ + "-wal").c_str(), (aside + "-wal").c_str());
  std::remove((path_ + "-shm").c_str());
  movedAside_ = aside;
  Report("the settings file " + path_ + " could not be read (" + why + "); it was moved to " + aside +
         (readable ? "; the " + std::to_string(readable) + " settings still readable in it are kept"
                   : " and the game starts from default settings"));
  return true;
}

void SqliteSettings::WriteUnsavedChanges() {
  if (!db_) Open(false);  // it could not be opened before: try again
  Flush();
}

void SqliteSettings::Flush() {
  std::string why;
  if (db_ && db_->upsert && db_->remove && WriteUnsaved(why)) {
    unsaved_.clear();
    if (failing_) Report("settings are saved again to " + path_);
    failing_ = false;
    return;
  }
  if (!failing_)
    Report("could not save settings to " + path_ + " (" + (why.empty() ? "not open" : why) +
           "); the game goes on with the changes in memory and tries again at the next change");
  failing_ = true;
}

bool SqliteSettings::WriteUnsaved(std::string& why) {
  // One key: one statement, its own transaction. Several (earlier failures): one transaction.
  bool batch = unsaved_.size() > 1;
  if (batch && db_->Exec("BEGIN IMMEDIATE") != SQLITE_OK) {
    why = db_->Error();
    return false;
  }
  bool ok = true;
  for (auto& key : unsaved_) {
    sqlite3_stmt* st;
    switch (memory_.TypeOf(key)) {
      case Type::None:
        st = db_->remove;
        break;
      case Type::Int:
        st = db_->upsert;
        sqlite3_bind_text(st, 2, "int", 3, SQLITE_STATIC);
        sqlite3_bind_int64(st, 3, memory_.GetInt(key, 0));
        break;
      case Type::Float:
        st = db_->upsert;
        sqlite3_bind_text(st, 2, "float", 5, SQLITE_STATIC);
        sqlite3_bind_double(st, 3, static_cast<double>(memory_.GetFloat(key, 0)));
        break;
      default: {
        st = db_->upsert;
        sqlite3_bind_text(st, 2, "string", 6, SQLITE_STATIC);
        std::string value = memory_.GetString(key, "");
        sqlite3_bind_text(st, 3, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
        break;
      }
    }
    sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    int rc = sqlite3_step(st);
    if (rc != SQLITE_DONE) why = db_->Error();
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    if (rc != SQLITE_DONE) {
      ok = false;
      break;
    }
  }
  if (batch) {
    if (ok && db_->Exec("COMMIT") != SQLITE_OK) {
      why = db_->Error();
      ok = false;
    }
    if (!ok) db_->Exec("ROLLBACK");
  }
  return ok;
}

}  // namespace Engine
