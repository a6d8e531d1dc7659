#pragma once
// The board's tables and how each version of them is reached from the one before. The server
// brings a database up to date when it opens it; a board never opens a database written by a
// newer one. Add a version at the end; never change one that has shipped.
//
//   players(id, name, secret_hash, created_at)   the secret itself is never stored
//   tries(seq, id, player_id, day, score, steps, state_hash, record, received_at)
//       (day, state_hash) is unique: a record copied from another try is the same try
//   best(day, player_id, score, try_id, seq)      each player's best try of each day; `seq` of
//       the try that first reached the score orders equal scores

#include <string>
#include <vector>

namespace Board {

enum class Dialect { kSqlite, kPostgres };

struct Migration {
  int version;
  std::vector<std::string> statements;
};

inline std::vector<Migration> Migrations(Dialect d) {
  const bool pg = d == Dialect::kPostgres;
  const std::string seq = pg ? "seq BIGSERIAL PRIMARY KEY" : "seq INTEGER PRIMARY KEY AUTOINCREMENT";
  const std::string blob = pg ? "BYTEA" : "BLOB";
  return {
      {1,
       {"CREATE TABLE players (id TEXT PRIMARY KEY, name TEXT NOT NULL, secret_hash TEXT NOT NULL UNIQUE, "
        "created_at BIGINT NOT NULL)",
        "CREATE TABLE tries (" + seq +
            ", id TEXT NOT NULL UNIQUE, player_id TEXT NOT NULL REFERENCES players (id), "
            "day TEXT NOT NULL, score BIGINT NOT NULL, steps BIGINT NOT NULL, state_hash TEXT NOT NULL, "
            "record " +
            blob + " NOT NULL, received_at BIGINT NOT NULL, UNIQUE (day, state_hash))",
        "CREATE TABLE best (day TEXT NOT NULL, player_id TEXT NOT NULL REFERENCES players (id), "
        "score BIGINT NOT NULL, try_id TEXT NOT NULL, seq BIGINT NOT NULL, PRIMARY KEY (day, player_id))"}},
      // The top list and a player's rank read the day's best in score order.
      {2, {"CREATE INDEX best_by_rank ON best (day, score DESC, seq)"}},
  };
}

}  // namespace Board
