#pragma once
// How large the 3D scene is drawn, as a share of the window's width and height: the UI is always
// drawn at the window's own size, the scene at this scale and stretched up to it. Chosen from
// the frames' measured times to hold the frame budget, or fixed by the player's setting. No GL
// here, so that the choice can be tested with made-up frame times.
//
// Each half second of frames (a window of 30) is judged by its 90th percentile, so that a lone
// slow frame (a scene load, a garbage collection in the browser) moves nothing:
// - over the budget: one step down, sized by how far over it is (drawing cost follows the
//   pixels, the square of the scale);
// - clear room: one step up once two windows in a row show that the next step would still fit
//   with a margin; stepping up again soon after a step down waits longer each time, so a frame
//   time that sits on the edge settles instead of flipping.
// A step down that did not make the frames faster is taken back at once, and the scale does not
// go below it again for a while (the while doubling each time): drawing the scene apart and
// stretching it costs a pass over every pixel, which a renderer short of something other than
// pixels (or a software one) pays without gaining.
// Over the budget with nowhere lower to go, full scale is tried now and then (drawn straight
// into the window it costs no stretch) and kept if it is the faster.
// A display that paces frames (the browser's animation frames, vertical sync) shows only whether
// a frame was on time, never the room left: there a frame counts as late past 1.25 budgets, and
// after a long spell of frames on time the scale tries one step up (the spell doubling after
// each try that had to be taken back).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Engine::Gfx {

class ResolutionScale {
 public:
  static constexpr float kFloor = 0.5f;
  // Scales are multiples of this: the scene's target is remade only when the scale really moves.
  static constexpr float kQuantum = 0.05f;
  static constexpr int kWindow = 30;
  static constexpr int kSteps = 20, kFloorSteps = 10;  // 1 and the floor, in quanta

  // What the frame times given to AddFrame are.
  enum class Timing {
    Work,   // each frame's own cost, start to finished picture (nothing waits for the display)
    Paced,  // the time between frames of a display that holds them to its refresh
  };

  explicit ResolutionScale(double budgetMs = 1000.0 / 60.0) : budgetMs_(budgetMs) {}

  // A fixed scale, clamped to the floor and 1; nullopt (or a value that is not a number) for
  // the adaptive choice. Either way the choice starts afresh.
  void SetFixed(std::optional<float> scale);
  [[nodiscard]] bool fixed() const { return fixed_; }
  void SetTiming(Timing timing);
  [[nodiscard]] Timing timing() const { return timing_; }

  // One frame's time in milliseconds. Times past a quarter of a second are a pause, a hidden
  // page or a stall, not what drawing costs, and are left out.
  void AddFrame(double ms);
  // The frames measured so far no longer describe the next ones (a new window size): start the
  // window again.
  void Forget();

  [[nodiscard]] float scale() const { return scale_; }
  // Times the adaptive choice moved the scale, up and down.
  [[nodiscard]] int stepsDown() const { return stepsDown_; }
  [[nodiscard]] int stepsUp() const { return stepsUp_; }

  // The stored preference's value: 0 (or absent, or not a finite number) is the adaptive choice;
  // other values are clamped to the floor and 1.
  static std::optional<float> FromStored(float stored);
  // "auto" or the scale as a short decimal.
  static std::string Describe(std::optional<float> fixedScale);

 private:
  void Judge();
  void MoveTo(int steps);

  double budgetMs_;
  Timing timing_ = Timing::Work;
  bool fixed_ = false;
  float scale_ = 1;
  int steps_ = kSteps;  // the adaptive scale in quanta, kFloorSteps to kSteps
  std::vector<double> window_;
  int roomWindows_ = 0;    // windows in a row that showed room for the next step
  int onTimeWindows_ = 0;  // paced: windows in a row with every frame but the odd one on time
  int upHold_ = 2;         // windows of room (paced: of frames on time, times 8) before a step up
  int sinceUp_ = 1 << 20;  // windows since the last step up
  // The last move, judged by the window after it: from where, and how the frames were.
  enum class Judging { None, Down, FullTry };
  Judging judging_ = Judging::None;
  bool warmUp_ = true;  // the first window after a start is not judged
  int stepFrom_ = kSteps;
  double p90Before_ = 0;
  int lateBefore_ = 0;
  // After a step down that gained nothing: not below `noLowerThan_` for `blockLeft_` windows.
  int noLowerThan_ = kFloorSteps;
  int blockLeft_ = 0;
  int blockHold_ = 60;
  int stuckWindows_ = 0;  // over the budget with no lower to go
  int tryHold_ = 20;
  int stepsDown_ = 0, stepsUp_ = 0;
};

}  // namespace Engine::Gfx
