#include "run/daily/DailyRecord.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "run/daily/InputCoder.h"

namespace Korvanta::Daily {

namespace {

constexpr uint8_t kMagic[4] = {'K', 'R', 'V', 'D'};

void Put16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
uint32_t Get32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}
void PutVarint(std::vector<uint8_t>& out, uint32_t v) {
  while (v >= 0x80) {
    out.push_back(static_cast<uint8_t>(v | 0x80));
    v >>= 7;
  }
  out.push_back(static_cast<uint8_t>(v));
}

// A token is one varint: even, a run of v/2 + 1 steps without input; odd, one step whose input
// is the zigzag number (v >> 1) + 1 (1 is -1, 2 is +1, 3 is -2, ...).
void PutRun(std::vector<uint8_t>& out, uint32_t zeros) {
  while (zeros > 0) {
    const uint32_t n = zeros < (1u << 20) ? zeros : (1u << 20);
    PutVarint(out, (n - 1) << 1);
    zeros -= n;
  }
}
uint32_t ZigZag(int v) { return v < 0 ? static_cast<uint32_t>(-2 * v - 1) : static_cast<uint32_t>(2 * v); }
int UnZigZag(uint32_t z) { return (z & 1) ? -static_cast<int>((z + 1) / 2) : static_cast<int>(z / 2); }

const std::array<uint32_t, 256>& CrcTable() {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  return table;
}

}  // namespace

uint32_t Crc32(std::span<const uint8_t> bytes, uint32_t crc) {
  const auto& table = CrcTable();
  crc = ~crc;
  for (uint8_t b : bytes) crc = table[(crc ^ b) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

namespace {

std::vector<uint8_t> Tokens(const std::vector<int16_t>& inputs) {
  std::vector<uint8_t> body;
  uint32_t zeros = 0;
  for (int16_t q : inputs) {
    if (q == 0) {
      ++zeros;
      continue;
    }
    PutRun(body, zeros);
    zeros = 0;
    PutVarint(body, ((ZigZag(q) - 1) << 1) | 1);
  }
  PutRun(body, zeros);
  return body;
}

std::vector<uint8_t> Assemble(const DailyRecord& r, uint8_t format, const std::vector<uint8_t>& body) {
  std::vector<uint8_t> out(kMagic, kMagic + 4);
  out.push_back(format);
  out.push_back(r.plane);
  Put16(out, r.simulationVersion);
  Put32(out, r.date.ToNumber());
  Put32(out, r.steps());
  Put32(out, r.score);
  Put32(out, static_cast<uint32_t>(body.size()));
  uint32_t crc = Crc32(out);
  crc = Crc32(body, crc);
  Put32(out, crc);
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

// Format 1's tokens; nothing when they are fine, else the line saying why not.
std::optional<std::string> ReadTokens(std::span<const uint8_t> body, uint32_t steps, std::vector<int16_t>& inputs) {
  size_t at = 0;
  while (at < body.size()) {
    uint32_t v = 0;
    int shift = 0;
    for (;;) {
      if (at >= body.size()) return "truncated: the last input stops in the middle";
      const uint8_t b = body[at++];
      if (shift > 21) return "an input token is too long";
      v |= static_cast<uint32_t>(b & 0x7F) << shift;
      shift += 7;
      if (!(b & 0x80)) break;
    }
    if (v & 1) {
      const int q = UnZigZag((v >> 1) + 1);
      if (q < -kMaxRollUnits || q > kMaxRollUnits) return "an input beyond the largest roll";
      if (inputs.size() >= steps) return "more inputs than the " + std::to_string(steps) + " steps announced";
      inputs.push_back(static_cast<int16_t>(q));
    } else {
      const uint32_t n = (v >> 1) + 1;
      if (n > steps - inputs.size()) return "more inputs than the " + std::to_string(steps) + " steps announced";
      inputs.insert(inputs.end(), n, 0);
    }
  }
  if (inputs.size() != steps)
    return "the inputs cover " + std::to_string(inputs.size()) + " of the " + std::to_string(steps) +
           " steps announced";
  return std::nullopt;
}

}  // namespace

std::vector<uint8_t> Serialize(const DailyRecord& r) {
  std::vector<uint8_t> coded = EncodeInputs(r.inputs);
  // Keeps every record within what the board takes from a thirty-minute try; inputs that code
  // this badly are far from any flight, and format 1 holds them within three bytes a step.
  if (coded.size() > std::max<size_t>(4, kMaxBytesPerStep * r.inputs.size())) return SerializeFormat1(r);
  return Assemble(r, kFormatVersion, coded);
}

std::vector<uint8_t> SerializeFormat1(const DailyRecord& r) { return Assemble(r, 1, Tokens(r.inputs)); }

ParsedRecord Parse(std::span<const uint8_t> bytes) {
  auto fail = [](std::string why) { return ParsedRecord{std::nullopt, std::move(why)}; };
  if (bytes.size() > kMaxRecordBytes)
    return fail(std::to_string(bytes.size()) + " bytes, more than a thirty-minute try can take (" +
                std::to_string(kMaxRecordBytes) + ")");
  if (bytes.size() < kHeaderBytes)
    return fail("truncated: " + std::to_string(bytes.size()) + " bytes, the header alone takes " +
                std::to_string(kHeaderBytes));
  const uint8_t* p = bytes.data();
  if (std::memcmp(p, kMagic, 4) != 0) return fail("not a daily record (it does not start with KRVD)");
  if (p[4] < kOldestFormatVersion || p[4] > kFormatVersion)
    return fail("record format " + std::to_string(p[4]) + ", this game reads formats " +
                std::to_string(kOldestFormatVersion) + " to " + std::to_string(kFormatVersion));
  const uint32_t bodyBytes = Get32(p + 20);
  if (bytes.size() != kHeaderBytes + size_t{bodyBytes})
    return fail(bytes.size() < kHeaderBytes + size_t{bodyBytes}
                    ? "truncated: the header announces " + std::to_string(bodyBytes) + " bytes of input, " +
                          std::to_string(bytes.size() - kHeaderBytes) + " are there"
                    : "trailing bytes after the inputs the header announces");
  uint32_t crc = Crc32(bytes.subspan(0, 24));
  crc = Crc32(bytes.subspan(kHeaderBytes), crc);
  if (crc != Get32(p + 24)) return fail("checksum mismatch: the record is damaged");

  DailyRecord r;
  r.plane = p[5];
  r.simulationVersion = static_cast<uint16_t>(p[6] | p[7] << 8);
  if (r.simulationVersion != kSimulationVersion)
    return fail("made by simulation version " + std::to_string(r.simulationVersion) + ", this game replays version " +
                std::to_string(kSimulationVersion));
  auto date = DailyDate::FromNumber(Get32(p + 8));
  if (!date) return fail("no such day: " + std::to_string(Get32(p + 8)));
  r.date = *date;
  const uint32_t steps = Get32(p + 12);
  if (steps > kMaxSteps)
    return fail("over thirty minutes: " + std::to_string(steps) + " steps, at most " + std::to_string(kMaxSteps));
  r.score = Get32(p + 16);

  const auto body = bytes.subspan(kHeaderBytes);
  if (p[4] == 1) {
    r.inputs.reserve(steps);
    if (auto why = ReadTokens(body, steps, r.inputs)) return fail(*why);
  } else {
    DecodedInputs decoded = DecodeInputs(body, steps);
    if (!decoded.inputs) return fail(decoded.error);
    r.inputs = std::move(*decoded.inputs);
  }
  return ParsedRecord{std::move(r), {}};
}

namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
int Sextet(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}
}  // namespace

std::string Base64Encode(std::span<const uint8_t> bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (size_t i = 0; i < bytes.size(); i += 3) {
    const uint32_t n = static_cast<uint32_t>(bytes[i]) << 16 |
                       (i + 1 < bytes.size() ? static_cast<uint32_t>(bytes[i + 1]) << 8 : 0) |
                       (i + 2 < bytes.size() ? bytes[i + 2] : 0);
    out.push_back(kAlphabet[n >> 18 & 63]);
    out.push_back(kAlphabet[n >> 12 & 63]);
    out.push_back(i + 1 < bytes.size() ? kAlphabet[n >> 6 & 63] : '=');
    out.push_back(i + 2 < bytes.size() ? kAlphabet[n & 63] : '=');
  }
  return out;
}

std::optional<std::vector<uint8_t>> Base64Decode(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  std::vector<uint8_t> out;
  out.reserve(text.size() / 4 * 3);
  for (size_t i = 0; i < text.size(); i += 4) {
    int s[4];
    int pad = 0;
    for (int k = 0; k < 4; ++k) {
      const char c = text[i + static_cast<size_t>(k)];
      if (c == '=' && i + 4 == text.size() && k >= 2) {
        s[k] = 0;
        ++pad;
      } else if (pad > 0 || (s[k] = Sextet(c)) < 0) {
        return std::nullopt;
      }
    }
    const uint32_t n = static_cast<uint32_t>(s[0]) << 18 | static_cast<uint32_t>(s[1]) << 12 |
                       static_cast<uint32_t>(s[2]) << 6 | static_cast<uint32_t>(s[3]);
    out.push_back(static_cast<uint8_t>(n >> 16));
    if (pad < 2) out.push_back(static_cast<uint8_t>(n >> 8));
    if (pad < 1) out.push_back(static_cast<uint8_t>(n));
  }
  return out;
}

}  // namespace Korvanta::Daily
