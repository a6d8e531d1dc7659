#include "engine/render/FrameLoop.h"

#include <algorithm>

#include "engine/Input.h"
#include "engine/ui/MainButton.h"
#include "engine/ui/Screen.h"

namespace Engine::Gfx {

FrameLoop::FrameLoop(World& world, FrameDrawer* drawer) : world_(world), drawer_(drawer) {
  if (drawer_)
    drawer_->builder().overlay = [this](UiPainter& p, int w, int h) {
      if (paused_) PaintPause(p, w, h);
    };
}

FrameLoop::~FrameLoop() {
  if (drawer_) drawer_->builder().overlay = nullptr;
}

void FrameLoop::Resize(int w, int h) {
  width_ = std::max(0, w);
  height_ = std::max(0, h);
  if (width_ > 0 && height_ > 0) Ui::Screen::Of(world_).SetSize(width_, height_);
}

int FrameLoop::swapInterval() const { return std::max(0, world_.time().vSyncCount); }

void FrameLoop::UpdateAndDraw(double now) {
  // Right after a start or a pause there is no previous frame to measure from.
  if (drawer_ && pacedByDisplay && last_ >= 0) {
    drawer_->resolution().SetTiming(ResolutionScale::Timing::Paced);
    drawer_->resolution().AddFrame((now - last_) * 1000.0);
  }
  frameStart_ = now;
  double dt = last_ < 0 ? 1.0 / 60 : now - last_;
  last_ = now;
  lastDt_ = dt;
  if (focusLost_) {
    focusLost_ = false;
    SetPaused(true);
  }
  if (!paused_ || !stepped_) {
    // Before the first step no component has started: every screen of the scene is still shown.
    if (!paused_ && autopilot) autopilot();
    world_.Step(static_cast<float>(std::max(0.0, dt)));
    stepped_ = true;
  }

  const int target = world_.time().targetFrameRate;
  if (swapInterval() == 0 && target > 0) {
    double period = 1.0 / target;
    // Keep a steady cadence; after a stall start afresh rather than rushing to catch up.
    nextFrame_ = (nextFrame_ <= 0 || now - nextFrame_ > period) ? now + period : nextFrame_ + period;
  } else {
    nextFrame_ = 0;
  }
  if (drawer_ && width_ > 0 && height_ > 0) drawer_->Draw(world_, width_, height_);
}

void FrameLoop::FrameShown(double now) {
  if (!drawer_ || frameStart_ < 0) return;
  // With vertical sync the swap waits for the display, so the time says only whether the frame
  // was on time.
  drawer_->resolution().SetTiming(swapInterval() > 0 ? ResolutionScale::Timing::Paced : ResolutionScale::Timing::Work);
  drawer_->resolution().AddFrame((now - frameStart_) * 1000.0);
  frameStart_ = -1;
}

void FrameLoop::SetPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  if (paused_ && pointerDown_) {
    // A drag cut off by the pause ends where it was: no button sees half a click later, and the
    // plane does not see a movement to wherever the release would have been.
    world_.input().PointerCancel();
    pointerDown_ = false;
  }
  world_.SetPaused(paused);
  last_ = -1;  // the time spent paused is not game time
}

void FrameLoop::FocusChanged(bool focused) {
  if (focused) {
    hadFocus_ = true;
    focusLost_ = false;
  } else if (hadFocus_) {
    focusLost_ = true;
  }
}

void FrameLoop::PointerDown(float x, float y) {
  if (paused_) {
    SetPaused(false);
    swallowRelease_ = true;
    return;
  }
  pointerDown_ = true;
  world_.input().PointerDown(x, y);
}

void FrameLoop::PointerMove(float x, float y) {
  if (pointerDown_) world_.input().PointerMove(x, y);
}

void FrameLoop::PointerUp(float x, float y) {
  if (swallowRelease_) {
    swallowRelease_ = false;
    return;
  }
  if (!pointerDown_) return;
  pointerDown_ = false;
  world_.input().PointerUp(x, y);
}

void FrameLoop::PointerCancel() {
  swallowRelease_ = false;
  if (!pointerDown_) return;
  pointerDown_ = false;
  world_.input().PointerCancel();
}

void FrameLoop::KeyPressed(Key key) {
  Input& input = world_.input();
  if (input.wantsText() && !paused_) {
    if (key == Key::Enter)
      input.TextKey(TextEvent::Kind::Submit);
    else if (key == Key::Escape)
      input.TextKey(TextEvent::Kind::Cancel);
    else if (key == Key::Backspace)
      input.TextKey(TextEvent::Kind::Backspace);
    return;
  }
  if (key == Key::Backspace) return;
  if (key == Key::Escape)
    TogglePause();
  else if (paused_)
    SetPaused(false);
  else
    Ui::PressMainButton(world_);
}

void FrameLoop::CharactersTyped(const std::string& utf8) {
  if (!paused_ && world_.input().wantsText() && !utf8.empty()) world_.input().TypeText(utf8);
}

void FrameLoop::PaintPause(UiPainter& p, int w, int h) const {
  const float fw = static_cast<float>(w), fh = static_cast<float>(h);
  const float s = Ui::Screen::Of(world_).scale();
  p.Fill({0, 0, fw, fh}, Color(0.02f, 0.03f, 0.08f, 0.62f));
  const float cy = fh * 0.42f;
  p.Image({fw * 0.5f - 36 * s, cy - 110 * s, 72 * s, 72 * s}, Color(1, 1, 1, 0.9f), "pause");
  p.Text({0, cy - 20 * s, fw, 60 * s}, "Paused", 44 * s, Color::White(), true);
  p.Text({0, cy + 44 * s, fw, 30 * s}, resumeHint, 16 * s, Color(1, 1, 1, 0.8f));
}

}  // namespace Engine::Gfx
