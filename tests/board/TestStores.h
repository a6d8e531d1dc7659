#pragma once
// The stores the board's tests run against: an SQLite file in a folder of the test's own, and,
// when KRV_BOARD_TEST_PG names one (tests/board/with-postgres.sh starts a cluster for it), a real
// PostgreSQL database, emptied before each test.

#include <libpq-fe.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "TempDir.h"
#include "board/PostgresStore.h"
#include "board/SqliteStore.h"

namespace BoardTest {

inline const char* PostgresUrl() {
  const char* url = std::getenv("KRV_BOARD_TEST_PG");
  return url && *url ? url : nullptr;
}

inline std::vector<std::string> Backends() {
  std::vector<std::string> b = {"sqlite"};
  if (PostgresUrl()) b.emplace_back("postgresql");
  return b;
}

// Drops the board's tables, so that each test starts from a new database.
inline void EmptyPostgres() {
  PGconn* c = PQconnectdb(PostgresUrl());
  PGresult* r = PQexec(c, "SET client_min_messages = warning; DROP TABLE IF EXISTS best, tries, players, board_schema");
  const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
  PQclear(r);
  PQfinish(c);
  if (!ok) std::abort();
}

// The --db value of a backend's database for this test.
inline std::string DbArgument(const std::string& backend, const TempDir& dir) {
  if (backend == "postgresql") return PostgresUrl();
  return "sqlite:" + dir.File("board.db");
}

inline std::unique_ptr<Board::BoardStore> OpenStore(const std::string& backend, const TempDir& dir) {
  if (backend == "postgresql") return std::make_unique<Board::PostgresStore>(PostgresUrl(), 4);
  return std::make_unique<Board::SqliteStore>(dir.File("board.db"));
}

}  // namespace BoardTest
