#pragma once
// The browser's frame loop: one call per animation frame, given the time in seconds. While the
// page is hidden no frames run and the game is told it is paused; the frame loop it calls
// restarts its clock on a pause, so the time spent away is never replayed as catch-up steps.

#include <functional>

namespace Engine::Web {

class WebMainLoop {
 public:
  using Frame = std::function<void(double nowSeconds)>;
  using PauseHandler = std::function<void(bool hidden)>;

  // Starts the loop and returns at once; the browser calls back from then on.
  static void Run(Frame frame, PauseHandler onHidden);
  // The page was hidden or shown (the visibility callback calls this).
  static void SetHidden(bool hidden);
  // The browser took the canvas's WebGL context away (the page then asks for a reload): no frame
  // runs from here on, shown or not, so that no run goes on, and ends, unseen.
  static void ContextLost();
  [[nodiscard]] static bool hidden();
  // At most this many frames a second (0: as the display refreshes). A 120 Hz phone asked for
  // 60 skips every other animation frame.
  static void SetFrameRateCap(int fps);
  // Animation frames that ran the game, since the start.
  [[nodiscard]] static long framesRun();
};

}  // namespace Engine::Web
