#include "board/PostgresStore.h"

#include <libpq-fe.h>

#include <cstring>

#include "board/StoreSql.h"

namespace Board {

namespace {

// The first line of libpq's message, which may run over several.
std::string FirstLine(const char* message) {
  std::string s = message ? message : "";
  if (const auto nl = s.find('\n'); nl != std::string::npos) s.resize(nl);
  return s;
}

// One parameter: text, or bytes sent as binary. Values travel apart from the SQL, always.
struct Param {
  std::string text;
  const std::vector<std::uint8_t>* bytes = nullptr;
  Param(std::string s) : text(std::move(s)) {}              // NOLINT(google-explicit-constructor)
  Param(std::int64_t v) : text(std::to_string(v)) {}        // NOLINT(google-explicit-constructor)
  Param(const std::vector<std::uint8_t>& b) : bytes(&b) {}  // NOLINT(google-explicit-constructor)
};

class Result {
 public:
  explicit Result(PGresult* r) : r_(r) {}
  ~Result() { PQclear(r_); }
  Result(Result&& o) noexcept : r_(o.r_) { o.r_ = nullptr; }
  Result(const Result&) = delete;
  Result& operator=(const Result&) = delete;
  Result& operator=(Result&&) = delete;
  [[nodiscard]] int Rows() const { return PQntuples(r_); }
  [[nodiscard]] std::string Text(int row, int col) const {
    return {PQgetvalue(r_, row, col), static_cast<std::size_t>(PQgetlength(r_, row, col))};
  }
  [[nodiscard]] std::int64_t Int(int row, int col) const { return std::stoll(Text(row, col)); }
  [[nodiscard]] std::vector<std::uint8_t> Bytes(int row, int col) const {
    const auto* p = reinterpret_cast<const std::uint8_t*>(PQgetvalue(r_, row, col));
    return {p, p + PQgetlength(r_, row, col)};
  }

 private:
  PGresult* r_;
};

// One row of a result, read as the shared row mapping reads rows.
struct Row {
  const Result& result;
  int row;
  [[nodiscard]] std::string Text(int col) const { return result.Text(row, col); }
  [[nodiscard]] std::int64_t Int(int col) const { return result.Int(row, col); }
};

// Whether a failed statement means the database is away (stopped, restarting, network), as
// opposed to a fault in the request.
bool Unreachable(PGconn* c, const PGresult* r) {
  if (PQstatus(c) != CONNECTION_OK) return true;
  const char* state = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
  if (!state) return true;
  // 08: connection exception; 57P0x: the server is shutting down or starting; 53: out of resources.
  return std::strncmp(state, "08", 2) == 0 || std::strncmp(state, "57P", 3) == 0 || std::strncmp(state, "53", 2) == 0;
}

Result Run(PGconn* c, const char* sql, const std::vector<Param>& params = {}, bool binaryResult = false) {
  std::vector<const char*> values;
  std::vector<int> lengths;
  std::vector<int> formats;
  for (const Param& p : params) {
    if (p.bytes) {
      values.push_back(reinterpret_cast<const char*>(p.bytes->data()));
      lengths.push_back(static_cast<int>(p.bytes->size()));
      formats.push_back(1);
    } else {
      values.push_back(p.text.c_str());
      lengths.push_back(static_cast<int>(p.text.size()));
      formats.push_back(0);
    }
  }
  PGresult* r = PQexecParams(c, sql, static_cast<int>(params.size()), nullptr, values.data(), lengths.data(),
                             formats.data(), binaryResult ? 1 : 0);
  const ExecStatusType status = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
  if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return Result(r);
  const std::string why = FirstLine(r ? PQresultErrorMessage(r) : PQerrorMessage(c));
  const bool away = Unreachable(c, r);
  PQclear(r);
  if (away) throw StoreUnavailable("the database does not answer: " + why);
  throw std::runtime_error("database: " + why);
}

}  // namespace

// A connection borrowed from the pool for one call; a transaction left open by an error is
// rolled back when it goes back (or the connection is dropped if that fails).
class PostgresStore::Lease {
 public:
  explicit Lease(PostgresStore& s) : store_(s), c_(s.Acquire()) {}
  ~Lease() { store_.Release(c_); }
  Lease(const Lease&) = delete;
  Lease& operator=(const Lease&) = delete;
  PGconn* get() const { return c_; }

 private:
  PostgresStore& store_;
  PGconn* c_;
};

PostgresStore::PostgresStore(std::string url, int maxConnections) : url_(std::move(url)), max_(maxConnections) {
  // Shown in logs: where, never the password.
  char* err = nullptr;
  PQconninfoOption* opts = PQconninfoParse(url_.c_str(), &err);
  if (!opts) {
    const std::string why = FirstLine(err);
    PQfreemem(err);
    throw std::runtime_error("not a PostgreSQL address: " + why);
  }
  std::string host = "localhost", port, db, user;
  for (PQconninfoOption* o = opts; o->keyword; ++o) {
    if (!o->val) continue;
    if (!std::strcmp(o->keyword, "host")) host = o->val;
    if (!std::strcmp(o->keyword, "port")) port = o->val;
    if (!std::strcmp(o->keyword, "dbname")) db = o->val;
    if (!std::strcmp(o->keyword, "user")) user = o->val;
  }
  PQconninfoFree(opts);
  shown_ = "postgresql://" + (user.empty() ? "" : user + "@") + host + (port.empty() ? "" : ":" + port) + "/" + db;
  if (max_ < 1) max_ = 1;
  // A constructor that throws runs no destructor: the connection Migrate used is closed here.
  auto closeIdle = [this] {
    for (PGconn* c : idle_) PQfinish(c);
    idle_.clear();
  };
  try {
    Migrate();
  } catch (const StoreUnavailable& e) {
    closeIdle();
    throw std::runtime_error(e.what());
  } catch (...) {
    closeIdle();
    throw;
  }
}

PostgresStore::~PostgresStore() {
  for (PGconn* c : idle_) PQfinish(c);
}

PGconn* PostgresStore::Acquire() {
  {
    std::unique_lock lock(mutex_);
    freed_.wait(lock, [&] { return !idle_.empty() || open_ < max_; });
    if (!idle_.empty()) {
      PGconn* c = idle_.back();
      idle_.pop_back();
      return c;
    }
    ++open_;
  }
  // Connecting may take a while; the pool's lock is not held meanwhile.
  const char* keys[] = {"connect_timeout", "application_name", "dbname", nullptr};
  const char* values[] = {"3", "korvanta-board", url_.c_str(), nullptr};
  PGconn* c = PQconnectdbParams(keys, values, 1);
  if (!c || PQstatus(c) != CONNECTION_OK) {
    const std::string why = FirstLine(c ? PQerrorMessage(c) : "out of memory");
    PQfinish(c);
    {
      std::lock_guard lock(mutex_);
      --open_;
    }
    freed_.notify_one();
    throw StoreUnavailable("cannot reach the database at " + shown_ + ": " + why);
  }
  return c;
}

void PostgresStore::Release(PGconn* c) {
  bool keep = PQstatus(c) == CONNECTION_OK;
  if (keep && PQtransactionStatus(c) != PQTRANS_IDLE) {
    PGresult* r = PQexec(c, "ROLLBACK");
    keep = PQresultStatus(r) == PGRES_COMMAND_OK && PQtransactionStatus(c) == PQTRANS_IDLE;
    PQclear(r);
  }
  {
    std::lock_guard lock(mutex_);
    if (keep) {
      idle_.push_back(c);
    } else {
      --open_;
    }
  }
  if (!keep) PQfinish(c);
  freed_.notify_one();
}

void PostgresStore::Migrate() {
  Lease l(*this);
  PGconn* c = l.get();
  Run(c, "SET client_min_messages = warning");
  Run(c, "BEGIN");
  // Two boards starting at once on a new database: one migrates, the other waits and finds it done.
  Run(c, "SELECT pg_advisory_xact_lock(727100)");
  Run(c, Sql::kCreateSchemaTable);
  int version = 0;
  if (Result r = Run(c, Sql::kReadSchemaVersion); r.Rows() > 0) version = static_cast<int>(r.Int(0, 0));
  version = Sql::Migrate(Dialect::kPostgres, version, shown_, [c](const std::string& sql) { Run(c, sql.c_str()); });
  Run(c, Sql::kClearSchemaVersion);
  Run(c, Sql::kSetSchemaVersion, {std::int64_t{version}});
  Run(c, "COMMIT");
}

int PostgresStore::SchemaVersion() {
  Lease l(*this);
  Result r = Run(l.get(), Sql::kReadSchemaVersion);
  return r.Rows() > 0 ? static_cast<int>(r.Int(0, 0)) : 0;
}

void PostgresStore::AddPlayer(const std::string& id, const std::string& name, const std::string& secretHash,
                              std::int64_t createdAt) {
  Lease l(*this);
  Run(l.get(), Sql::kAddPlayer, {id, name, secretHash, createdAt});
}

std::optional<std::string> PostgresStore::PlayerBySecretHash(const std::string& secretHash) {
  Lease l(*this);
  Result r = Run(l.get(), Sql::kPlayerBySecretHash, {secretHash});
  if (r.Rows() == 0) return std::nullopt;
  return r.Text(0, 0);
}

AddedTry PostgresStore::AddTry(const NewTry& t) {
  Lease l(*this);
  PGconn* c = l.get();
  Run(c, "BEGIN");
  static const std::string insert =
      std::string(Sql::kInsertTry) + " ON CONFLICT (day, state_hash) DO NOTHING RETURNING seq";
  Result ins =
      Run(c, insert.c_str(), {t.id, t.playerId, t.date, t.score, t.steps, t.stateHash, t.record, t.receivedAt});
  if (ins.Rows() == 0) {
    // Sent before, by this player or another: whoever was first keeps it.
    Result same = Run(c, Sql::kSameTry, {t.date, t.stateHash});
    Run(c, "ROLLBACK");
    if (same.Rows() == 0) throw std::runtime_error("database: a try vanished while it was compared");
    return Sql::EarlierTry(Row{same, 0}, t.playerId);
  }
  Run(c, Sql::kRaiseBest, {t.date, t.playerId, t.score, t.id, ins.Int(0, 0)});
  Run(c, "COMMIT");
  return {AddedTry::Kind::kAdded, t.id, t.score};
}

std::vector<TopEntry> PostgresStore::Top(const std::string& date, int n) {
  Lease l(*this);
  Result r = Run(l.get(), Sql::kTop, {date, std::int64_t{n}});
  std::vector<TopEntry> out;
  out.reserve(static_cast<std::size_t>(r.Rows()));
  for (int i = 0; i < r.Rows(); ++i) out.push_back(Sql::TopEntryOf(i + 1, Row{r, i}));
  return out;
}

std::optional<Standing> PostgresStore::StandingOf(const std::string& date, const std::string& playerId) {
  Lease l(*this);
  Result r = Run(l.get(), Sql::kStanding, {date, playerId});
  if (r.Rows() == 0) return std::nullopt;
  return Sql::StandingFrom(Row{r, 0});
}

std::optional<std::vector<std::uint8_t>> PostgresStore::Record(const std::string& tryId) {
  Lease l(*this);
  Result r = Run(l.get(), Sql::kRecord, {tryId}, true);
  if (r.Rows() == 0) return std::nullopt;
  return r.Bytes(0, 0);
}

void PostgresStore::Ping() {
  Lease l(*this);
  Run(l.get(), "SELECT 1");
}

}  // namespace Board
