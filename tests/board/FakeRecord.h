#pragma once
// A stand-in for the daily flight's record, for tests of the board that are about the board
// itself: "FAKE", the date (10 characters), the score the recorder claims (4 bytes, little
// endian), then one byte of input per step. Its "replay" scores one point per input byte of 1,
// and its state hash is a hash of the date and the inputs, so an edited score or edited inputs
// are caught as they would be with real records.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "board/Verifier.h"

namespace BoardTest {

inline std::vector<std::uint8_t> FakeRecord(const std::string& date, const std::vector<std::uint8_t>& inputs,
                                            std::int64_t claimed = -1) {
  std::int64_t score = 0;
  for (std::uint8_t b : inputs) score += b == 1;
  if (claimed < 0) claimed = score;
  std::vector<std::uint8_t> out;
  out.reserve(18 + inputs.size());
  for (char c : std::string("FAKE") + date) out.push_back(static_cast<std::uint8_t>(c));
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(claimed) >> (8 * i)));
  out.insert(out.end(), inputs.begin(), inputs.end());
  return out;
}

// A try of `score` points whose inputs are told apart by `variant`.
inline std::vector<std::uint8_t> FakeTry(const std::string& date, int score, std::uint32_t variant = 0) {
  std::vector<std::uint8_t> inputs(static_cast<std::size_t>(score), 1);
  for (int i = 0; i < 4; ++i) inputs.push_back(static_cast<std::uint8_t>(2 + ((variant >> (8 * i)) & 0xff) % 250));
  return FakeRecord(date, inputs);
}

class FakeVerifier : public Board::TryVerifier {
 public:
  [[nodiscard]] Board::Verification Verify(std::span<const std::uint8_t> r) const override {
    if (r.size() < 18 || std::memcmp(r.data(), "FAKE", 4) != 0) return {std::nullopt, "not a try record"};
    Board::ReplayOutcome o;
    o.date.assign(r.begin() + 4, r.begin() + 14);
    std::uint32_t claimed = 0;
    for (int i = 0; i < 4; ++i) claimed |= static_cast<std::uint32_t>(r[14 + static_cast<std::size_t>(i)]) << (8 * i);
    o.claimed = claimed;
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&](std::uint8_t b) { h = (h ^ b) * 1099511628211ull; };
    for (std::size_t i = 4; i < 14; ++i) mix(r[i]);
    for (std::size_t i = 18; i < r.size(); ++i) {
      o.score += r[i] == 1;
      mix(r[i]);
    }
    o.steps = static_cast<std::int64_t>(r.size() - 18);
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
    o.stateHash = hex;
    return {o, {}};
  }
  [[nodiscard]] std::size_t MaxRecordBytes() const override { return 64 * 1024; }
};

}  // namespace BoardTest
