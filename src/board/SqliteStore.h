#pragma once
// The board on one SQLite file: one command runs it on a fresh machine. WAL with
// synchronous=NORMAL: a try is committed before it is answered, so a killed process loses none.
// One connection behind a lock; busy waits are bounded, and a database locked for longer is
// reported unavailable (503) rather than waited on without end.

#include <memory>
#include <mutex>
#include <string>

#include "board/Store.h"

struct sqlite3;

namespace Board {

class SqliteStore final : public BoardStore {
 public:
  // Opens or creates the file (and its folders) and brings its schema to the current version.
  // Throws std::runtime_error with the reason when it cannot.
  explicit SqliteStore(std::string path);
  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  // $XDG_DATA_HOME/korvanta/board.db, else ~/.local/share/korvanta/board.db.
  static std::string DefaultPath();

  void AddPlayer(const std::string& id, const std::string& name, const std::string& secretHash,
                 std::int64_t createdAt) override;
  std::optional<std::string> PlayerBySecretHash(const std::string& secretHash) override;
  AddedTry AddTry(const NewTry& t) override;
  std::vector<TopEntry> Top(const std::string& date, int n) override;
  std::optional<Standing> StandingOf(const std::string& date, const std::string& playerId) override;
  std::optional<std::vector<std::uint8_t>> Record(const std::string& tryId) override;
  void Ping() override;
  int SchemaVersion() override;
  [[nodiscard]] std::string Describe() const override { return "sqlite:" + path_; }

 private:
  class Statement;
  class Transaction;
  void Exec(const char* sql);
  void Migrate();
  [[noreturn]] void Fail(const std::string& what);

  std::string path_;
  sqlite3* db_ = nullptr;
  std::mutex mutex_;
};

}  // namespace Board
