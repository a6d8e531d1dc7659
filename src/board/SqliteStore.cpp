#include "board/SqliteStore.h"

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "board/StoreSql.h"

namespace Board {

// One prepared statement, finalized however the call ends. Values are only ever bound, never
// written into the SQL.
class SqliteStore::Statement {
 public:
  // `sql` numbers its parameters as both stores write them ($1, ...).
  Statement(SqliteStore& store, const char* sql) : store_(store) {
    const std::string text = Sql::In(Dialect::kSqlite, sql);
    if (sqlite3_prepare_v2(store.db_, text.c_str(), -1, &stmt_, nullptr) != SQLITE_OK) store.Fail("prepare");
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  Statement& Bind(int i, const std::string& text) {
    Check(sqlite3_bind_text(stmt_, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT));
    return *this;
  }
  Statement& Bind(int i, std::int64_t v) {
    Check(sqlite3_bind_int64(stmt_, i, v));
    return *this;
  }
  Statement& Bind(int i, const std::vector<std::uint8_t>& blob) {
    Check(sqlite3_bind_blob(stmt_, i, blob.data(), static_cast<int>(blob.size()), SQLITE_TRANSIENT));
    return *this;
  }
  // True while there is a row.
  bool Step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    store_.Fail("step");
  }
  [[nodiscard]] std::int64_t Int(int col) const { return sqlite3_column_int64(stmt_, col); }
  [[nodiscard]] std::string Text(int col) const {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, col));
    return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, col))) : std::string();
  }
  [[nodiscard]] std::vector<std::uint8_t> Blob(int col) const {
    const auto* p = static_cast<const std::uint8_t*>(sqlite3_column_blob(stmt_, col));
    return p ? std::vector<std::uint8_t>(p, p + sqlite3_column_bytes(stmt_, col)) : std::vector<std::uint8_t>();
  }

 private:
  void Check(int rc) {
    if (rc != SQLITE_OK) store_.Fail("bind");
  }
  SqliteStore& store_;
  sqlite3_stmt* stmt_ = nullptr;
};

// BEGIN IMMEDIATE for the life of the object: rolled back unless Commit was reached.
class SqliteStore::Transaction {
 public:
  explicit Transaction(SqliteStore& store) : store_(store) { store_.Exec("BEGIN IMMEDIATE"); }
  ~Transaction() {
    if (!done_) sqlite3_exec(store_.db_, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  void Commit() {
    store_.Exec("COMMIT");
    done_ = true;
  }

 private:
  SqliteStore& store_;
  bool done_ = false;
};

std::string SqliteStore::DefaultPath() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') return std::string(xdg) + "/korvanta/board.db";
  const char* home = std::getenv("HOME");
  if (!home || !*home) {
    if (auto* pw = getpwuid(getuid())) home = pw->pw_dir;
  }
  return std::string(home && *home ? home : ".") + "/.local/share/korvanta/board.db";
}

SqliteStore::SqliteStore(std::string path) : path_(std::move(path)) {
  std::error_code ec;
  const auto folder = std::filesystem::path(path_).parent_path();
  if (!folder.empty()) std::filesystem::create_directories(folder, ec);
  if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                      nullptr) != SQLITE_OK) {
    const std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    db_ = nullptr;
    throw std::runtime_error("cannot open " + path_ + ": " + why);
  }
  // Another board process on the same file waits this long for a lock, then answers 503.
  sqlite3_busy_timeout(db_, 2000);
  try {
    Exec("PRAGMA journal_mode=WAL");
    Exec("PRAGMA synchronous=NORMAL");
    Exec("PRAGMA foreign_keys=ON");
    Migrate();
  } catch (...) {
    sqlite3_close(db_);
    db_ = nullptr;
    throw;
  }
}

SqliteStore::~SqliteStore() { sqlite3_close(db_); }

void SqliteStore::Fail(const std::string& what) {
  const int code = sqlite3_errcode(db_) & 0xff;
  const std::string line = path_ + ": " + what + ": " + sqlite3_errmsg(db_);
  if (code == SQLITE_BUSY || code == SQLITE_LOCKED || code == SQLITE_IOERR || code == SQLITE_FULL ||
      code == SQLITE_CANTOPEN)
    throw StoreUnavailable(line);
  throw std::runtime_error(line);
}

void SqliteStore::Exec(const char* sql) {
  char* err = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &err) != SQLITE_OK) {
    sqlite3_free(err);
    Fail("exec");
  }
}

void SqliteStore::Migrate() {
  std::lock_guard lock(mutex_);
  Transaction tx(*this);
  Exec(Sql::kCreateSchemaTable);
  int version = 0;
  {
    Statement q(*this, Sql::kReadSchemaVersion);
    if (q.Step()) version = static_cast<int>(q.Int(0));
  }
  version = Sql::Migrate(Dialect::kSqlite, version, path_, [this](const std::string& sql) { Exec(sql.c_str()); });
  Exec(Sql::kClearSchemaVersion);
  Statement(*this, Sql::kSetSchemaVersion).Bind(1, std::int64_t{version}).Step();
  tx.Commit();
}

int SqliteStore::SchemaVersion() {
  std::lock_guard lock(mutex_);
  Statement q(*this, Sql::kReadSchemaVersion);
  return q.Step() ? static_cast<int>(q.Int(0)) : 0;
}

void SqliteStore::AddPlayer(const std::string& id, const std::string& name, const std::string& secretHash,
                            std::int64_t createdAt) {
  std::lock_guard lock(mutex_);
  Statement(*this, Sql::kAddPlayer).Bind(1, id).Bind(2, name).Bind(3, secretHash).Bind(4, createdAt).Step();
}

std::optional<std::string> SqliteStore::PlayerBySecretHash(const std::string& secretHash) {
  std::lock_guard lock(mutex_);
  Statement q(*this, Sql::kPlayerBySecretHash);
  q.Bind(1, secretHash);
  if (!q.Step()) return std::nullopt;
  return q.Text(0);
}

AddedTry SqliteStore::AddTry(const NewTry& t) {
  std::lock_guard lock(mutex_);
  Transaction tx(*this);
  {
    Statement same(*this, Sql::kSameTry);
    same.Bind(1, t.date).Bind(2, t.stateHash);
    if (same.Step()) return Sql::EarlierTry(same, t.playerId);  // rolled back: nothing was written
  }
  std::int64_t seq = 0;
  {
    Statement ins(*this, (std::string(Sql::kInsertTry) + " RETURNING seq").c_str());
    ins.Bind(1, t.id)
        .Bind(2, t.playerId)
        .Bind(3, t.date)
        .Bind(4, t.score)
        .Bind(5, t.steps)
        .Bind(6, t.stateHash)
        .Bind(7, t.record)
        .Bind(8, t.receivedAt);
    if (!ins.Step()) Fail("insert try");
    seq = ins.Int(0);
    while (ins.Step()) {
    }
  }
  Statement(*this, Sql::kRaiseBest)
      .Bind(1, t.date)
      .Bind(2, t.playerId)
      .Bind(3, t.score)
      .Bind(4, t.id)
      .Bind(5, seq)
      .Step();
  tx.Commit();
  return {AddedTry::Kind::kAdded, t.id, t.score};
}

std::vector<TopEntry> SqliteStore::Top(const std::string& date, int n) {
  std::lock_guard lock(mutex_);
  Statement q(*this, Sql::kTop);
  q.Bind(1, date).Bind(2, std::int64_t{n});
  std::vector<TopEntry> out;
  while (q.Step()) out.push_back(Sql::TopEntryOf(static_cast<std::int64_t>(out.size()) + 1, q));
  return out;
}

std::optional<Standing> SqliteStore::StandingOf(const std::string& date, const std::string& playerId) {
  std::lock_guard lock(mutex_);
  Statement q(*this, Sql::kStanding);
  q.Bind(1, date).Bind(2, playerId);
  if (!q.Step()) return std::nullopt;
  return Sql::StandingFrom(q);
}

std::optional<std::vector<std::uint8_t>> SqliteStore::Record(const std::string& tryId) {
  std::lock_guard lock(mutex_);
  Statement q(*this, Sql::kRecord);
  q.Bind(1, tryId);
  if (!q.Step()) return std::nullopt;
  return q.Blob(0);
}

void SqliteStore::Ping() {
  std::lock_guard lock(mutex_);
  Statement q(*this, Sql::kReadSchemaVersion);
  q.Step();
}

}  // namespace Board
