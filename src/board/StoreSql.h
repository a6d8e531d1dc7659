#pragma once
// What the two stores share: the SQL they both send, how a row of it becomes the board's value,
// and how a database is brought to the current schema. Each store keeps its own calls: how it
// prepares, binds, steps and holds its transactions.
//
// The statements are written once with numbered parameters ($1, $2, ...), as PostgreSQL takes
// them; SQLite gets them as ?1, ?2, ..., which it binds by the same numbers. No statement holds a
// '$' of its own, and values are only ever bound, never written into the SQL.

#include <cstdint>
#include <stdexcept>
#include <string>

#include "board/Schema.h"
#include "board/Store.h"

namespace Board::Sql {

inline constexpr const char* kReadSchemaVersion = "SELECT version FROM board_schema";
inline constexpr const char* kCreateSchemaTable = "CREATE TABLE IF NOT EXISTS board_schema (version INTEGER NOT NULL)";
inline constexpr const char* kClearSchemaVersion = "DELETE FROM board_schema";
inline constexpr const char* kSetSchemaVersion = "INSERT INTO board_schema (version) VALUES ($1)";
inline constexpr const char* kAddPlayer =
    "INSERT INTO players (id, name, secret_hash, created_at) VALUES ($1, $2, $3, $4)";
inline constexpr const char* kPlayerBySecretHash = "SELECT id FROM players WHERE secret_hash = $1";
// The try stored before with the same day and state: (id, player_id, score), see EarlierTry.
inline constexpr const char* kSameTry = "SELECT id, player_id, score FROM tries WHERE day = $1 AND state_hash = $2";
// Its columns; each store adds what it does on a clash and RETURNING seq.
inline constexpr const char* kInsertTry =
    "INSERT INTO tries (id, player_id, day, score, steps, state_hash, record, received_at) "
    "VALUES ($1, $2, $3, $4, $5, $6, $7, $8)";
// (day, player_id, score, try_id, seq): kept only when it beats the player's best of the day.
inline constexpr const char* kRaiseBest =
    "INSERT INTO best (day, player_id, score, try_id, seq) VALUES ($1, $2, $3, $4, $5) "
    "ON CONFLICT (day, player_id) DO UPDATE SET score = excluded.score, try_id = excluded.try_id, "
    "seq = excluded.seq WHERE excluded.score > best.score";
// (day, n): rows of (name, player_id, score, try_id), see TopEntryOf.
inline constexpr const char* kTop =
    "SELECT p.name, b.player_id, b.score, b.try_id FROM best b JOIN players p ON p.id = b.player_id "
    "WHERE b.day = $1 ORDER BY b.score DESC, b.seq ASC LIMIT $2";
// (day, player_id): a row of (name, score, try_id, players ahead), see StandingFrom.
inline constexpr const char* kStanding =
    "SELECT p.name, b.score, b.try_id, "
    "(SELECT count(*) FROM best o WHERE o.day = b.day AND "
    "(o.score > b.score OR (o.score = b.score AND o.seq < b.seq))) "
    "FROM best b JOIN players p ON p.id = b.player_id WHERE b.day = $1 AND b.player_id = $2";
inline constexpr const char* kRecord = "SELECT record FROM tries WHERE id = $1";

// A statement as `dialect` numbers its parameters.
inline std::string In(Dialect dialect, std::string sql) {
  if (dialect == Dialect::kSqlite)
    for (char& c : sql)
      if (c == '$') c = '?';
  return sql;
}

// Row mapping, for any row with Text(column) and Int(column).
template <class Row>
TopEntry TopEntryOf(std::int64_t rank, const Row& row) {
  return {rank, row.Text(0), row.Text(1), row.Int(2), row.Text(3)};
}
template <class Row>
Standing StandingFrom(const Row& row) {
  return {row.Int(3) + 1, row.Text(0), row.Int(1), row.Text(2)};
}
// The answer to a try sent again: whoever sent it first keeps it.
template <class Row>
AddedTry EarlierTry(const Row& row, const std::string& playerId) {
  return {row.Text(1) == playerId ? AddedTry::Kind::kSentBefore : AddedTry::Kind::kOtherPlayer, row.Text(0),
          row.Int(2)};
}

// Brings a database at schema `version` to kSchemaVersion, running each newer migration's
// statements through `exec`; returns the version reached. A database of a later version than
// this build writes is refused (`where` names it).
template <class Exec>
int Migrate(Dialect dialect, int version, const std::string& where, const Exec& exec) {
  if (version > kSchemaVersion)
    throw std::runtime_error(where + " holds schema version " + std::to_string(version) + ", newer than this board's " +
                             std::to_string(kSchemaVersion) + "; run a newer board");
  for (const Migration& m : Migrations(dialect)) {
    if (m.version <= version) continue;
    for (const std::string& sql : m.statements) exec(sql);
    version = m.version;
  }
  return version;
}

}  // namespace Board::Sql
