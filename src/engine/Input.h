#pragma once
// The world's input: the pointer events backends and the autopilot queue, and the axes.
// "Mouse X" is the horizontal pointer movement of this frame in device-independent points times
// a sensitivity; mouse and touch feed it the same way. The physics steps of a frame run before
// its pointer events are dispatched, so inside a step it is the last frame's movement: every
// step of a frame reads the same value, however many steps the frame runs.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace Engine {

// The keys the game answers on every backend; every other key keeps the platform's meaning.
enum class Key { Escape, Space, Enter };

struct PointerEvent {
  enum class Kind { Down, Move, Up, Cancel };
  Kind kind;
  Vec2 position;  // pixels from the screen's top-left corner
};

// What takes the queued pointer events once a frame (the scene's UI event system).
class PointerReceiver {
 public:
  virtual void ReceivePointerEvents(std::vector<PointerEvent>& events) = 0;
  // False while it is disabled: the frame's events are dropped, not kept for later.
  [[nodiscard]] virtual bool receivesPointer() const = 0;

 protected:
  ~PointerReceiver() = default;
};

class Input {
 public:
  [[nodiscard]] float GetAxis(std::string_view name) const;
  // The pointer system adds the pointer's horizontal movement as it dispatches it; the world
  // clears it when a frame ends.
  void AddPointerDelta(float dxPoints) { frameDx_ += dxPoints; }
  void EndFrame() {
    lastFrameDx_ = frameDx_;
    frameDx_ = 0;
    ++frame_;
  }
  // The world says when its physics step runs.
  void SetInPhysicsStep(bool inStep) { inStep_ = inStep; }
  // Counts the frames ended: a reader that may be called more than once in a frame (a drag's
  // start and its first movement) tells by it which part of the axis it has already used.
  [[nodiscard]] uint64_t frame() const { return frame_; }
  [[nodiscard]] float sensitivity() const { return sensitivity_; }
  void SetSensitivity(float s) { sensitivity_ = s; }

  // Pointer input in pixels from the screen's top-left corner, dispatched in the next frame.
  void PointerDown(float pixelX, float pixelY) { queue_.push_back({PointerEvent::Kind::Down, {pixelX, pixelY}}); }
  void PointerMove(float pixelX, float pixelY) { queue_.push_back({PointerEvent::Kind::Move, {pixelX, pixelY}}); }
  void PointerUp(float pixelX, float pixelY) { queue_.push_back({PointerEvent::Kind::Up, {pixelX, pixelY}}); }
  // The pointer is gone without a release (the system took the touch, the game paused).
  void PointerCancel() { queue_.push_back({PointerEvent::Kind::Cancel, {0, 0}}); }
  [[nodiscard]] size_t PendingPointerEvents() const { return queue_.size(); }
  void ClearPendingPointerEvents() { queue_.clear(); }

  // One receiver at a time; the world hands it the queue first thing in the per-frame phase,
  // and drops the queue when there is none.
  void SetPointerReceiver(PointerReceiver* receiver) { receiver_ = receiver; }
  [[nodiscard]] PointerReceiver* pointerReceiver() const { return receiver_; }
  void DispatchPointerEvents();

 private:
  float frameDx_ = 0;
  float lastFrameDx_ = 0;
  bool inStep_ = false;
  uint64_t frame_ = 0;
  float sensitivity_ = 0.1f;
  std::vector<PointerEvent> queue_;
  PointerReceiver* receiver_ = nullptr;
};

}  // namespace Engine
