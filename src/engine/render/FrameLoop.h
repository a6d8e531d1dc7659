#pragma once
// The frame loop shared by the desktop and web builds: one UpdateAndDraw per displayed frame
// reads the real time, steps the world by it (the world caps the catch-up after a stall itself)
// and draws. While the game is paused (Escape, the window losing focus, the page hidden) the
// world is not stepped and the last picture stays under a "Paused" overlay; the next press
// resumes it, without replaying the time spent paused. The first frame is always played, so the
// picture under "Paused" is a screen of the game, never the scene as it was built. Every backend
// hands its pointer, keys and focus to the loop, so the game answers them the same everywhere.

#include <functional>
#include <string>

#include "engine/Input.h"
#include "engine/World.h"
#include "engine/render/FrameDrawer.h"

namespace Engine::Gfx {

class FrameLoop {
 public:
  // `drawer` may be null (a loop that only steps, for tests).
  FrameLoop(World& world, FrameDrawer* drawer);
  ~FrameLoop();
  FrameLoop(const FrameLoop&) = delete;
  FrameLoop& operator=(const FrameLoop&) = delete;

  // The backend's window size in pixels; lays the canvases out for it.
  void Resize(int widthPixels, int heightPixels);
  // One frame at the time `now` (seconds on a steady clock).
  void UpdateAndDraw(double now);

  // Pausing tells every component (OnApplicationPause), so the ad network hears of it too.
  void SetPaused(bool paused);
  void TogglePause() { SetPaused(!paused_); }
  // The window's focus changed. Losing it pauses, but only once the window has had it: a window
  // that opens without focus (no window manager, focus elsewhere) starts playing all the same.
  // The loss counts at the next frame: X servers send a loss and a regain in one breath while a
  // window is mapped or grabbed, and that is no reason to stop the game.
  void FocusChanged(bool focused);
  [[nodiscard]] bool hadFocus() const { return hadFocus_; }
  [[nodiscard]] bool paused() const { return paused_; }

  // Pointer input in pixels from the top-left corner. While paused a press only resumes.
  void PointerDown(float x, float y);
  void PointerMove(float x, float y);
  void PointerUp(float x, float y);
  // The system took the pointer (a touch cancelled): the press ends where it was, with no click.
  void PointerCancel();
  // Escape pauses and resumes; Space or Enter resumes, or presses the main button of the screen
  // on top. While a text field takes typing, Enter submits it, Escape cancels it, Backspace
  // deletes, and Space is typed (it comes as a character too).
  void KeyPressed(Key key);
  // Characters typed (UTF-8), for the focused text field; nothing while paused or with none.
  void CharactersTyped(const std::string& utf8);

  // When the display does not pace frames (vertical sync off) and the game asks for a frame
  // rate, the time at which the next frame should start; 0 when there is nothing to wait for.
  [[nodiscard]] double nextFrameTime() const { return nextFrame_; }
  // The swap interval the game asks for (0 = vertical sync off).
  [[nodiscard]] int swapInterval() const;

  // The frame drawn by the last UpdateAndDraw is on the screen at `now` (after the swap): its
  // time, from the start of UpdateAndDraw, tells the drawer's resolution scale what a frame
  // costs. A display that paces frames (the browser's animation frames) calls nothing and sets
  // `pacedByDisplay`: the scale is then told the time between frames.
  void FrameShown(double now);
  bool pacedByDisplay = false;

  [[nodiscard]] double lastFrameSeconds() const { return lastDt_; }
  [[nodiscard]] int width() const { return width_; }
  [[nodiscard]] int height() const { return height_; }

  // The autopilot, when one plays: it queues its pointer events before each step of the world,
  // never while the game is paused.
  std::function<void()> autopilot;

  // The line under "Paused" (the web build says "Tap to resume").
  std::string resumeHint = "Click or press Esc to resume";

 private:
  void PaintPause(UiPainter& painter, int width, int height) const;

  World& world_;
  FrameDrawer* drawer_;
  int width_ = 0, height_ = 0;
  bool paused_ = false;
  bool hadFocus_ = false;
  bool focusLost_ = false;  // lost since the last frame and not regained
  bool stepped_ = false;
  bool swallowRelease_ = false;
  bool pointerDown_ = false;
  double last_ = -1;
  double lastDt_ = 0;
  double frameStart_ = -1;  // the start of the frame not yet shown
  double nextFrame_ = 0;
};

}  // namespace Engine::Gfx
