#pragma once
// The inputs of a daily record in its second format: every step's roll, predicted from the
// steps before and the difference coded with an adaptive binary range coder. Integers only, so
// the desktop, the page and the board read the same bytes to the same inputs; the exact
// arithmetic is written in docs/daily.md ("Format 2") for other programs.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Korvanta::Daily {

[[nodiscard]] std::vector<uint8_t> EncodeInputs(std::span<const int16_t> inputs);

struct DecodedInputs {
  std::optional<std::vector<int16_t>> inputs;
  std::string error;  // one line saying why, when there are no inputs
};
// Exactly `steps` inputs, or a refusal: coded bytes that end too soon, bytes left over once every
// step is read, or a roll beyond the largest. Work and memory grow with `steps` alone.
[[nodiscard]] DecodedInputs DecodeInputs(std::span<const uint8_t> coded, uint32_t steps);

}  // namespace Korvanta::Daily
