#pragma once
// The record of one daily try: a header and the player's roll input for every physics step of
// the try. Small and self-checking, so that another program (the board) can read it; the byte
// layout is written in docs/daily.md.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "run/daily/DailyDate.h"

namespace Korvanta::Daily {

// Bumped whenever a change of the game makes an old try fly differently: a record replays only
// on the simulation it was made with.
inline constexpr uint16_t kSimulationVersion = 1;
// Format 2 codes the inputs with an adaptive range coder; format 1 (one varint token per roll or
// quiet stretch) is still read, as saves and boards hold such records.
inline constexpr uint8_t kFormatVersion = 2;
inline constexpr uint8_t kOldestFormatVersion = 1;
// One unit of roll input in degrees; a step's input is a whole number of these.
inline constexpr float kRollUnit = 0.125f;
inline constexpr int kMaxRollUnits = 32767;
inline constexpr uint32_t kStepsPerSecond = 50;
inline constexpr uint32_t kMaxSteps = 30 * 60 * kStepsPerSecond;  // thirty minutes
inline constexpr size_t kHeaderBytes = 28;
// The largest record a thirty-minute try can make: three bytes a step, what format 1 takes for
// every step a roll of the largest size. A writer never goes over it (see Serialize).
inline constexpr size_t kMaxBytesPerStep = 3;
inline constexpr size_t kMaxRecordBytes = kHeaderBytes + kMaxBytesPerStep * size_t{kMaxSteps};

struct DailyRecord {
  uint16_t simulationVersion = kSimulationVersion;
  DailyDate date;
  uint8_t plane = 0;            // the catalogue index of the plane flown (its looks only)
  uint32_t score = 0;           // as the recording game saw it
  std::vector<int16_t> inputs;  // roll per step in kRollUnit; one per step

  [[nodiscard]] uint32_t steps() const { return static_cast<uint32_t>(inputs.size()); }
};

// Format 2; format 1 only for inputs that would code to more than three bytes a step, which no
// flight makes (a roll far from anything before it at almost every step).
[[nodiscard]] std::vector<uint8_t> Serialize(const DailyRecord& record);
// Format 1 as it was written before format 2, for tests and tools that need an old record.
[[nodiscard]] std::vector<uint8_t> SerializeFormat1(const DailyRecord& record);

struct ParsedRecord {
  std::optional<DailyRecord> record;
  std::string error;  // one line saying why, when there is no record
};
// Refuses anything damaged, truncated, foreign, from another simulation or over thirty minutes.
[[nodiscard]] ParsedRecord Parse(std::span<const uint8_t> bytes);

// CRC-32 (the polynomial of zlib and PNG).
[[nodiscard]] uint32_t Crc32(std::span<const uint8_t> bytes, uint32_t crc = 0);

// Base64 (RFC 4648, with padding) for the page's test hook; Decode gives nothing on bad text.
[[nodiscard]] std::string Base64Encode(std::span<const uint8_t> bytes);
[[nodiscard]] std::optional<std::vector<uint8_t>> Base64Decode(std::string_view text);

}  // namespace Korvanta::Daily
