#include "board/ReplayVerifier.h"

namespace Board {

namespace {

// Until the daily flight's replay is built into the board, no try can be verified, and none is
// taken on trust.
class NoReplay final : public TryVerifier {
 public:
  [[nodiscard]] Verification Verify(std::span<const std::uint8_t>) const override {
    return {std::nullopt, "this board was built without the daily replay"};
  }
  [[nodiscard]] std::size_t MaxRecordBytes() const override { return 256 * 1024; }
};

}  // namespace

std::unique_ptr<TryVerifier> MakeReplayVerifier() { return std::make_unique<NoReplay>(); }

}  // namespace Board
