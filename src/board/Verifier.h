#pragma once
// What the board asks of a try's record: replay it and say what it gave, or why it cannot. The
// board trusts nothing else a client sends. One verifier serves every request thread at once, so
// Verify keeps no state between calls (each replay builds its own world).

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace Board {

struct ReplayOutcome {
  std::string date;          // the day the record was flown, YYYY-MM-DD (UTC)
  std::int64_t score = 0;    // what the replay scored
  std::int64_t claimed = 0;  // what the record's header says the recorder saw
  std::int64_t steps = 0;
  std::string stateHash;  // the final state of the run, hex: two records with the same one are one try
};

struct Verification {
  std::optional<ReplayOutcome> outcome;
  std::string refusal;  // one line, set when there is no outcome
};

class TryVerifier {
 public:
  virtual ~TryVerifier() = default;
  [[nodiscard]] virtual Verification Verify(std::span<const std::uint8_t> record) const = 0;
  // The largest record a try of the longest allowed flight can take; larger bodies are refused
  // before they are read.
  [[nodiscard]] virtual std::size_t MaxRecordBytes() const = 0;
};

}  // namespace Board
