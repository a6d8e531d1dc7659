#pragma once
// The board on PostgreSQL, for several board processes side by side on one database: they keep
// no state of their own, so any of them answers any request. A small pool of connections, opened
// when needed; a connection that breaks is dropped, and the next request opens a new one, so a
// database that was stopped and started again is used again without a restart of the board.
// Meanwhile every request that needs it is answered 503.

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "board/Store.h"

struct pg_conn;

namespace Board {

class PostgresStore final : public BoardStore {
 public:
  // `url` is a libpq connection URI (postgresql://user@host:port/db?...). Connects once and
  // brings the schema to the current version; throws std::runtime_error with the reason.
  PostgresStore(std::string url, int maxConnections);
  ~PostgresStore() override;
  PostgresStore(const PostgresStore&) = delete;
  PostgresStore& operator=(const PostgresStore&) = delete;

  void AddPlayer(const std::string& id, const std::string& name, const std::string& secretHash,
                 std::int64_t createdAt) override;
  std::optional<std::string> PlayerBySecretHash(const std::string& secretHash) override;
  AddedTry AddTry(const NewTry& t) override;
  std::vector<TopEntry> Top(const std::string& date, int n) override;
  std::optional<Standing> StandingOf(const std::string& date, const std::string& playerId) override;
  std::optional<std::vector<std::uint8_t>> Record(const std::string& tryId) override;
  void Ping() override;
  int SchemaVersion() override;
  [[nodiscard]] std::string Describe() const override { return shown_; }

 private:
  class Lease;
  pg_conn* Acquire();
  void Release(pg_conn* c);
  void Migrate();

  std::string url_;
  std::string shown_;
  int max_;
  int open_ = 0;
  std::vector<pg_conn*> idle_;
  std::mutex mutex_;
  std::condition_variable freed_;
};

}  // namespace Board
