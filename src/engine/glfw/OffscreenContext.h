#pragma once
// An OpenGL ES 3.0 context with no window and no display, for screenshots, tests and benchmarks:
// EGL on Mesa's surfaceless platform (or the first EGL device), drawing into a framebuffer
// object of the requested size, optionally multisampled.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class OffscreenContext {
 public:
  // Null, with the reason in `error`, when no ES 3.0 context can be made.
  static std::unique_ptr<OffscreenContext> Create(int width, int height, int samples, std::string& error);
  ~OffscreenContext();
  OffscreenContext(const OffscreenContext&) = delete;
  OffscreenContext& operator=(const OffscreenContext&) = delete;

  // Binds the framebuffer that frames are drawn into.
  void Bind();
  // Waits for the drawing to finish and gives the picture as RGBA rows from the top.
  [[nodiscard]] std::vector<uint8_t> ReadPixels();
  [[nodiscard]] int width() const { return width_; }
  [[nodiscard]] int height() const { return height_; }
  [[nodiscard]] const std::string& platform() const { return platform_; }

 private:
  OffscreenContext() = default;
  bool MakeFramebuffers(int samples, std::string& error);

  void* display_ = nullptr;
  void* context_ = nullptr;
  int width_ = 0, height_ = 0;
  uint32_t fbo_ = 0, color_ = 0, depth_ = 0;
  uint32_t resolveFbo_ = 0, resolveColor_ = 0;
  std::string platform_;
};

}  // namespace Engine
