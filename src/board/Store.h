#pragma once
// The board's storage: players, tries and each player's best try of each day. One interface, two
// databases (SQLite for one machine, PostgreSQL for several board processes side by side); the
// same tests run against both. Every call is safe from any thread.
//
// A database that cannot be reached (stopped, locked, network gone) throws StoreUnavailable,
// which the server answers with 503: the client tries again later and nothing is lost. Any other
// failure throws std::runtime_error.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace Board {

struct StoreUnavailable : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct NewTry {
  std::string id;
  std::string playerId;
  std::string date;
  std::int64_t score = 0;
  std::int64_t steps = 0;
  std::string stateHash;  // with the date, what makes a try the same try
  std::vector<std::uint8_t> record;
  std::int64_t receivedAt = 0;  // unix seconds
};

struct AddedTry {
  enum class Kind {
    kAdded,        // a new try
    kSentBefore,   // this player sent this try already: `id` and `score` are the stored one's
    kOtherPlayer,  // another player sent this try first
  };
  Kind kind = Kind::kAdded;
  std::string id;
  std::int64_t score = 0;
};

struct TopEntry {
  std::int64_t rank = 0;
  std::string name;
  std::string playerId;
  std::int64_t score = 0;
  std::string tryId;
};

struct Standing {
  std::int64_t rank = 0;
  std::string name;
  std::int64_t score = 0;
  std::string tryId;
};

class BoardStore {
 public:
  virtual ~BoardStore() = default;
  // `secretHash` is all that is kept of the player's secret.
  virtual void AddPlayer(const std::string& id, const std::string& name, const std::string& secretHash,
                         std::int64_t createdAt) = 0;
  // The id of the player whose secret has this hash.
  virtual std::optional<std::string> PlayerBySecretHash(const std::string& secretHash) = 0;
  // Stores the try and, when it beats the player's best of its day, makes it their best. Atomic:
  // either both happen or neither.
  virtual AddedTry AddTry(const NewTry& t) = 0;
  // Each player's best try of the day, best first; equal scores in the order they were reached.
  virtual std::vector<TopEntry> Top(const std::string& date, int n) = 0;
  virtual std::optional<Standing> StandingOf(const std::string& date, const std::string& playerId) = 0;
  virtual std::optional<std::vector<std::uint8_t>> Record(const std::string& tryId) = 0;
  // Throws StoreUnavailable when the database does not answer.
  virtual void Ping() = 0;
  [[nodiscard]] virtual int SchemaVersion() = 0;
  // What the logs may show of where the data is (never a password).
  [[nodiscard]] virtual std::string Describe() const = 0;
};

// The schema version this build writes; a database of a later version is refused.
constexpr int kSchemaVersion = 2;

}  // namespace Board
