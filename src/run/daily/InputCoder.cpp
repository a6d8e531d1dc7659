#include "run/daily/InputCoder.h"

#include <algorithm>
#include <array>
#include <bit>

#include "run/daily/DailyRecord.h"

namespace Korvanta::Daily {

namespace {

// Probabilities are of a zero bit, in 1/4096; each coded bit moves its probability a 32nd of the
// way towards what it saw, quick enough to follow a try's changes of pace.
constexpr int kProbabilityBits = 12;
constexpr uint16_t kHalf = 1 << (kProbabilityBits - 1);
constexpr int kAdaptShift = 5;
constexpr uint32_t kTop = 1u << 24;
constexpr int kPredictors = 9;
constexpr int kLags = 10;
constexpr int kErrorMemory = 3;  // the error sums forget an eighth a step
constexpr int kErrorClasses = 13;
constexpr int kMaxClass = 15;  // a difference of two rolls needs at most 16 bits
constexpr int kTreeDepth = 3;  // the highest bits below the leading one, coded with their prefix

void Adapt(uint16_t& p, int bit) {
  if (bit)
    p = static_cast<uint16_t>(p - (p >> kAdaptShift));
  else
    p = static_cast<uint16_t>(p + (((1u << kProbabilityBits) - p) >> kAdaptShift));
}

int BitLength(uint32_t v) { return static_cast<int>(std::bit_width(v)); }

// What the coder knows of the try so far: the last ten rolls, how well each guess at the next
// roll has done lately, and the bit probabilities.
struct Model {
  std::array<int32_t, kLags> history{};  // history[0] is the previous step's roll
  std::array<uint32_t, kPredictors> error{};
  std::array<uint16_t, kErrorClasses> zero{};
  std::array<std::array<uint16_t, 3>, kErrorClasses> sign{};
  std::array<std::array<uint16_t, kMaxClass>, kErrorClasses> size{};
  std::array<std::array<uint16_t, 8>, kMaxClass + 1> tree{};
  std::array<std::array<uint16_t, kMaxClass + 1>, kMaxClass + 1> low{};

  Model() {
    zero.fill(kHalf);
    for (auto& a : sign) a.fill(kHalf);
    for (auto& a : size) a.fill(kHalf);
    for (auto& a : tree) a.fill(kHalf);
    for (auto& a : low) a.fill(kHalf);
  }

  // Guesses: no roll, a roll of one of the last six steps again (a steady drag, a beat), the
  // previous roll undone (a jump and its return), or the change of five steps ago carried on: at
  // 60 frames a second five steps take six frames, so a drag's pattern comes back every five.
  [[nodiscard]] std::array<int32_t, kPredictors> Guesses() const {
    const int32_t beat = std::clamp(2 * history[4] - history[9], -kMaxRollUnits, kMaxRollUnits);
    return {0, history[0], history[1], history[2], history[3], history[4], history[5], -history[0], beat};
  }
  [[nodiscard]] int Best() const {
    int best = 0;
    for (int i = 1; i < kPredictors; ++i)
      if (error[static_cast<size_t>(i)] < error[static_cast<size_t>(best)]) best = i;
    return best;
  }
  void Update(int32_t roll) {
    const auto guesses = Guesses();
    for (size_t i = 0; i < error.size(); ++i) {
      const int64_t miss = std::abs(int64_t{roll} - guesses[i]);
      error[i] = error[i] - (error[i] >> kErrorMemory) + static_cast<uint32_t>(std::min<int64_t>(miss, 4095));
    }
    std::copy_backward(history.begin(), history.end() - 1, history.end());
    history[0] = roll;
  }
};

class Encoder {
 public:
  // Codes `bit` and gives it back, so that one function serves both directions.
  int Bit(uint16_t& p, int bit) {
    const uint32_t bound = (range_ >> kProbabilityBits) * p;
    if (bit) {
      low_ += bound;
      range_ -= bound;
    } else {
      range_ = bound;
    }
    Adapt(p, bit);
    while (range_ < kTop) {
      range_ <<= 8;
      ShiftLow();
    }
    return bit;
  }
  std::vector<uint8_t> Finish() {
    for (int i = 0; i < 5; ++i) ShiftLow();
    return std::move(out_);
  }

 private:
  // Holds back a byte (and any 0xFF after it) until it is known whether a carry reaches it.
  void ShiftLow() {
    if (low_ < 0xFF000000u || low_ >= (uint64_t{1} << 32)) {
      const auto carry = static_cast<uint8_t>(low_ >> 32);
      Emit(static_cast<uint8_t>(cache_ + carry));
      for (; pending_ > 1; --pending_) Emit(static_cast<uint8_t>(0xFF + carry));
      pending_ = 0;
      cache_ = static_cast<uint8_t>(low_ >> 24);
    }
    ++pending_;
    low_ = (low_ & 0x00FFFFFFu) << 8;
  }
  // The first byte is always zero (the interval starts inside [0, 2^32)); it is left out.
  void Emit(uint8_t b) {
    if (first_)
      first_ = false;
    else
      out_.push_back(b);
  }

  uint64_t low_ = 0;
  uint32_t range_ = 0xFFFFFFFFu;
  uint8_t cache_ = 0;
  uint64_t pending_ = 1;
  bool first_ = true;
  std::vector<uint8_t> out_;
};

class Decoder {
 public:
  explicit Decoder(std::span<const uint8_t> in) : in_(in) {
    for (int i = 0; i < 4; ++i) code_ = code_ << 8 | Next();
  }
  int Bit(uint16_t& p, int /*unused: the encoder's bit*/) {
    const uint32_t bound = (range_ >> kProbabilityBits) * p;
    int bit = 0;
    if (code_ < bound) {
      range_ = bound;
    } else {
      code_ -= bound;
      range_ -= bound;
      bit = 1;
    }
    Adapt(p, bit);
    while (range_ < kTop) {
      range_ <<= 8;
      code_ = code_ << 8 | Next();
    }
    return bit;
  }
  [[nodiscard]] bool ranOut() const { return ranOut_; }
  [[nodiscard]] bool allRead() const { return at_ == in_.size(); }

 private:
  uint32_t Next() {
    if (at_ < in_.size()) return in_[at_++];
    ranOut_ = true;
    return 0;
  }

  std::span<const uint8_t> in_;
  size_t at_ = 0;
  uint32_t range_ = 0xFFFFFFFFu;
  uint32_t code_ = 0;
  bool ranOut_ = false;
};

// One step's roll: which guess, then the difference from it (whether there is one, its sign, its
// bit length in unary, its bits below the leading one). The encoder passes the roll; the decoder
// passes 0 and gets the roll back.
template <class Coder>
int32_t CodeStep(Model& m, Coder& c, int32_t roll) {
  const auto guesses = m.Guesses();
  const auto best = static_cast<size_t>(m.Best());
  // How far off the chosen guess has been lately picks the probabilities to use.
  const auto expected = static_cast<size_t>(std::min(BitLength(m.error[best] >> kErrorMemory), kErrorClasses - 1));
  const int32_t wanted = roll - guesses[best];
  const uint32_t magnitude = static_cast<uint32_t>(std::abs(wanted));
  int32_t difference = 0;
  if (c.Bit(m.zero[expected], wanted != 0)) {
    const size_t before = m.history[0] == 0 ? 0 : m.history[0] > 0 ? 1 : 2;
    const bool negative = c.Bit(m.sign[expected][before], wanted < 0) != 0;
    const int wantedClass = BitLength(magnitude) - 1;
    int k = 0;
    while (k < kMaxClass && c.Bit(m.size[expected][static_cast<size_t>(k)], k < wantedClass)) ++k;
    const auto kk = static_cast<size_t>(k);
    uint32_t value = 1;
    size_t node = 1;
    for (int j = k - 1; j >= 0; --j) {
      const int want = static_cast<int>(magnitude >> j & 1);
      int b = 0;
      if (k - 1 - j < kTreeDepth) {
        b = c.Bit(m.tree[kk][node], want);
        node = node * 2 + static_cast<size_t>(b);
      } else {
        b = c.Bit(m.low[kk][static_cast<size_t>(j)], want);
      }
      value = value * 2 + static_cast<uint32_t>(b);
    }
    difference = negative ? -static_cast<int32_t>(value) : static_cast<int32_t>(value);
  }
  const int32_t out = guesses[best] + difference;
  m.Update(out);
  return out;
}

}  // namespace

std::vector<uint8_t> EncodeInputs(std::span<const int16_t> inputs) {
  Model model;
  Encoder encoder;
  for (int16_t q : inputs) CodeStep(model, encoder, q);
  return encoder.Finish();
}

DecodedInputs DecodeInputs(std::span<const uint8_t> coded, uint32_t steps) {
  auto fail = [](std::string why) { return DecodedInputs{std::nullopt, std::move(why)}; };
  if (coded.size() < 4)
    return fail("truncated: coded inputs take at least 4 bytes, " + std::to_string(coded.size()) + " are there");
  Model model;
  Decoder decoder(coded);
  std::vector<int16_t> inputs;
  inputs.reserve(steps);
  for (uint32_t i = 0; i < steps; ++i) {
    const int32_t q = CodeStep(model, decoder, 0);
    if (decoder.ranOut())
      return fail("truncated: the coded inputs stop at step " + std::to_string(i) + " of " + std::to_string(steps));
    if (q < -kMaxRollUnits || q > kMaxRollUnits)
      return fail("an input beyond the largest roll at step " + std::to_string(i));
    inputs.push_back(static_cast<int16_t>(q));
  }
  if (!decoder.allRead())
    return fail("trailing bytes after the coded inputs of the " + std::to_string(steps) + " steps");
  return DecodedInputs{std::move(inputs), {}};
}

}  // namespace Korvanta::Daily
