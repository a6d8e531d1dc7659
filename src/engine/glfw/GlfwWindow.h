#pragma once
// The desktop window: GLFW with an OpenGL ES 3.0 context, portrait by default and resizable.
// It turns GLFW's callbacks into plain calls the app wires to the frame loop: pointer presses,
// movements and releases in framebuffer pixels (mouse, and touch where GLFW reports it), keys,
// focus and minimising, and size changes.

#include <functional>
#include <memory>
#include <string>

#include "engine/Input.h"

struct GLFWwindow;

namespace Engine {

class GlfwWindow {
 public:
  struct Config {
    int width = 540, height = 960;  // screen coordinates
    std::string title = "Korvanta";
    bool visible = true;
  };
  // Null, with the reason in `error`, when there is no display or no ES 3.0 context.
  static std::unique_ptr<GlfwWindow> Create(const Config& config, std::string& error);
  ~GlfwWindow();
  GlfwWindow(const GlfwWindow&) = delete;
  GlfwWindow& operator=(const GlfwWindow&) = delete;

  [[nodiscard]] bool ShouldClose() const;
  void PollEvents();
  void SwapBuffers();
  void SetSwapInterval(int interval);
  [[nodiscard]] int framebufferWidth() const { return fbWidth_; }
  [[nodiscard]] int framebufferHeight() const { return fbHeight_; }
  [[nodiscard]] bool iconified() const { return iconified_; }
  [[nodiscard]] bool focused() const;
  [[nodiscard]] static double Time();

  std::function<void(int width, int height)> onResize;  // framebuffer pixels
  std::function<void(float x, float y)> onPointerDown, onPointerMove, onPointerUp;
  std::function<void(Key)> onKey;
  std::function<void(const std::string& utf8)> onCharacters;  // typed text, one character a call
  std::function<void(bool focused)> onFocus;
  std::function<void(bool iconified)> onIconify;

 private:
  GlfwWindow() = default;
  static GlfwWindow* From(GLFWwindow* w);
  void Pixels(double sx, double sy, float& px, float& py) const;

  GLFWwindow* window_ = nullptr;
  int fbWidth_ = 0, fbHeight_ = 0;
  int swapInterval_ = -1;
  bool iconified_ = false;
  bool mouseDown_ = false;
};

}  // namespace Engine
