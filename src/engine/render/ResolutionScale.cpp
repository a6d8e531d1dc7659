#include "engine/render/ResolutionScale.h"

#include <algorithm>
#include <cmath>

#include "core/Numbers.h"

namespace Engine::Gfx {

namespace {
// A step down aims this far under the budget, and a step up is taken only when the frames are
// expected to stay under the smaller share: the gap between the two is the hysteresis.
constexpr double kDownAim = 0.85, kUpRoom = 0.8;
// Paced frames: later than this many budgets is a missed refresh.
constexpr double kLate = 1.25;
constexpr double kStall = 250;  // ms
// Windows of room before a step up; doubled, up to the most, when a step up had to be taken back.
constexpr int kUpHold = 2, kMostUpHold = 64;
// Paced: a spell of frames on time is this many times as long as a spell of room.
constexpr int kPacedSpell = 8;
// A step down within this many windows of a step up takes the step up back.
constexpr int kTakenBack = 4;
// A step down must make the frames at least this much faster to be kept.
constexpr double kGain = 0.95;
// Windows not to step below a step that gained nothing (half a minute), doubled each time.
constexpr int kBlock = 60, kMostBlock = 960;
// Windows over the budget with no lower to go before full scale is tried (doubled each time it
// was not the cheaper).
constexpr int kTryHold = 20;

double Percentile90(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[static_cast<size_t>(0.9 * static_cast<double>(v.size() - 1))];
}
}  // namespace

void ResolutionScale::SetFixed(std::optional<float> scale) {
  fixed_ = scale.has_value() && std::isfinite(*scale);
  steps_ = kSteps;
  scale_ = fixed_ ? std::clamp(*scale, kFloor, 1.0f) : 1.0f;
  upHold_ = kUpHold;
  sinceUp_ = 1 << 20;
  judging_ = Judging::None;
  warmUp_ = true;
  stuckWindows_ = 0;
  tryHold_ = kTryHold;
  noLowerThan_ = kFloorSteps;
  blockLeft_ = 0;
  blockHold_ = kBlock;
  Forget();
}

void ResolutionScale::SetTiming(Timing timing) {
  if (timing == timing_) return;
  timing_ = timing;
  Forget();
}

void ResolutionScale::Forget() {
  window_.clear();
  roomWindows_ = 0;
  onTimeWindows_ = 0;
}

void ResolutionScale::AddFrame(double ms) {
  if (fixed_ || !(ms >= 0) || ms > kStall) return;
  window_.push_back(ms);
  if (static_cast<int>(window_.size()) >= kWindow) Judge();
}

void ResolutionScale::MoveTo(int steps) {
  steps = std::clamp(steps, std::min(noLowerThan_, steps_), kSteps);
  if (steps == steps_) return;
  if (steps > steps_) {
    ++stepsUp_;
    sinceUp_ = 0;
  } else {
    ++stepsDown_;
    // A step up taken back this soon was a mistake: the next one waits twice as long.
    if (sinceUp_ <= kTakenBack) upHold_ = std::min(upHold_ * 2, kMostUpHold);
  }
  steps_ = steps;
  scale_ = static_cast<float>(steps_) / kSteps;
}

void ResolutionScale::Judge() {
  const double p90 = Percentile90(window_);
  int late = 0;
  for (double ms : window_) late += ms > kLate * budgetMs_ ? 1 : 0;
  window_.clear();
  if (warmUp_) {
    warmUp_ = false;  // the first frames build shaders, glyphs and buffers: no measure of drawing
    return;
  }
  ++sinceUp_;
  if (blockLeft_ > 0 && --blockLeft_ == 0) noLowerThan_ = kFloorSteps;
  const bool paced = timing_ == Timing::Paced;
  const bool over = paced ? p90 > kLate * budgetMs_ : p90 > budgetMs_;
  if (judging_ != Judging::None) {
    const bool gained = paced ? late < lateBefore_ : p90 < kGain * p90Before_;
    const Judging move = judging_;
    judging_ = Judging::None;
    if (move == Judging::Down && !gained) {
      // Back where it was, and not below it for a while.
      noLowerThan_ = stepFrom_;
      blockLeft_ = blockHold_;
      blockHold_ = std::min(blockHold_ * 2, kMostBlock);
      ++stepsUp_;
      steps_ = stepFrom_;
      scale_ = static_cast<float>(steps_) / kSteps;
      Forget();
      return;
    }
    if (move == Judging::FullTry) {
      if (gained) {
        // Full scale is faster than the scale below it: stay there.
        noLowerThan_ = kSteps;
        blockLeft_ = blockHold_;
        blockHold_ = std::min(blockHold_ * 2, kMostBlock);
      } else {
        ++stepsDown_;
        steps_ = stepFrom_;
        scale_ = static_cast<float>(steps_) / kSteps;
        tryHold_ = std::min(tryHold_ * 2, kMostBlock);
      }
      Forget();
      return;
    }
  }
  const int before = steps_;
  const double scale = static_cast<double>(steps_) / kSteps;

  if (over) {
    onTimeWindows_ = 0;
    roomWindows_ = 0;
    int drop = 2;
    if (!paced) {
      // The cost follows the pixels: the scale that would bring this window to the aim, one to
      // five quanta down.
      const double want = scale * std::sqrt(kDownAim * budgetMs_ / p90);
      drop = std::clamp(static_cast<int>(std::ceil((scale - want) * kSteps - 1e-9)), 1, 5);
    }
    MoveTo(steps_ - drop);
    if (steps_ < before) {
      judging_ = Judging::Down;
    } else if (steps_ < kSteps && ++stuckWindows_ >= tryHold_) {
      // Over the budget and no lower to go: full scale, drawn straight into the window, may be
      // the cheaper after all. Tried now and then, and kept only if it is.
      stuckWindows_ = 0;
      steps_ = kSteps;
      scale_ = 1;
      ++stepsUp_;
      judging_ = Judging::FullTry;
    }
  } else {
    stuckWindows_ = 0;
    if (paced) {
      if (late <= 1 && steps_ < kSteps && ++onTimeWindows_ >= upHold_ * kPacedSpell) MoveTo(steps_ + 2);
      if (late > 1) onTimeWindows_ = 0;
    } else if (steps_ < kSteps) {
      // The largest scale expected to stay in the room; taken after a spell of windows that agree.
      const double fits = scale * std::sqrt(kUpRoom * budgetMs_ / std::max(p90, 1e-3));
      const int to = std::min(kSteps, static_cast<int>(std::floor(fits * kSteps + 1e-9)));
      if (to > steps_) {
        if (++roomWindows_ >= upHold_) MoveTo(to);
      } else {
        roomWindows_ = 0;
      }
    }
  }
  if (steps_ != before) {
    stepFrom_ = before;
    p90Before_ = p90;
    lateBefore_ = late;
    Forget();
  }
}

std::optional<float> ResolutionScale::FromStored(float stored) {
  if (!std::isfinite(stored) || stored <= 0) return std::nullopt;
  return std::clamp(stored, kFloor, 1.0f);
}

std::string ResolutionScale::Describe(std::optional<float> fixedScale) {
  return fixedScale ? Numbers::FormatFloat(*fixedScale) : std::string("auto");
}

}  // namespace Engine::Gfx
