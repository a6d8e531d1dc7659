#pragma once
// Input axes. "Mouse X" is the horizontal pointer movement of this frame in device-independent
// points times a sensitivity; mouse and touch feed it the same way.

#include <cstdint>
#include <string_view>

namespace Engine {

class Input {
 public:
  [[nodiscard]] float GetAxis(std::string_view name) const;
  // Backends and the pointer system add the pointer's horizontal movement as it happens;
  // the world clears it at the end of each of its frames.
  void AddPointerDelta(float dxPoints) { frameDx_ += dxPoints; }
  void EndFrame() {
    frameDx_ = 0;
    ++frame_;
  }
  // Counts the frames ended: a reader that may be called more than once in a frame (a drag's
  // start and its first movement) tells by it which part of the axis it has already used.
  [[nodiscard]] uint64_t frame() const { return frame_; }
  [[nodiscard]] float sensitivity() const { return sensitivity_; }
  void SetSensitivity(float s) { sensitivity_ = s; }

 private:
  float frameDx_ = 0;
  uint64_t frame_ = 0;
  float sensitivity_ = 0.1f;
};

}  // namespace Engine
