#include "board/ReplayVerifier.h"

#if KRV_BOARD_HAS_REPLAY
#include <cstdio>

#include "content/daily/DailyReplay.h"
#endif

namespace Board {

namespace {

#if KRV_BOARD_HAS_REPLAY

// The daily flight's own replay: the game's simulation with no window, sound or scenery, a world
// of its own for each call, so that the pool's workers replay side by side.
class DailyReplayVerifier final : public TryVerifier {
 public:
  [[nodiscard]] Verification Verify(std::span<const std::uint8_t> record) const override {
    const Korvanta::Daily::ReplayOutcome replayed = Korvanta::Daily::Replay(record);
    if (!replayed.result) return {std::nullopt, replayed.error};
    const Korvanta::Daily::ReplayResult& r = *replayed.result;
    // A score that disagrees is the server's to word; any other disagreement (the plane crashes
    // before the record ends) is refused with the replay's own line.
    if (!r.disagreement.empty() && r.score == r.recordedScore) return {std::nullopt, r.disagreement};
    char hash[17];
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(r.stateHash));
    ReplayOutcome o;
    o.date = r.date.ToString();
    o.score = r.score;
    o.claimed = r.recordedScore;
    o.steps = r.steps;
    o.stateHash = hash;
    return {o, {}};
  }
  [[nodiscard]] std::size_t MaxRecordBytes() const override { return Korvanta::Daily::kMaxRecordBytes; }
};

#else

// A build without the daily flight's replay verifies nothing, and takes no try on trust.
class DailyReplayVerifier final : public TryVerifier {
 public:
  [[nodiscard]] Verification Verify(std::span<const std::uint8_t>) const override {
    return {std::nullopt, "this board was built without the daily replay"};
  }
  [[nodiscard]] std::size_t MaxRecordBytes() const override { return 512 * 1024; }
};

#endif

}  // namespace

std::unique_ptr<TryVerifier> MakeReplayVerifier() { return std::make_unique<DailyReplayVerifier>(); }

}  // namespace Board
