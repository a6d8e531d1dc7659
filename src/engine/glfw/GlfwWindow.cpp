#include "engine/glfw/GlfwWindow.h"

#define GLFW_INCLUDE_ES3
#include <GLFW/glfw3.h>

#include <cstdio>

#include "engine/glfw/SoftwareRasterizer.h"

namespace Engine {

namespace {
std::string lastGlfwError;
void OnError(int code, const char* text) { lastGlfwError = std::to_string(code) + ": " + (text ? text : "?"); }
}  // namespace

GlfwWindow* GlfwWindow::From(GLFWwindow* w) { return static_cast<GlfwWindow*>(glfwGetWindowUserPointer(w)); }

double GlfwWindow::Time() { return glfwGetTime(); }

std::unique_ptr<GlfwWindow> GlfwWindow::Create(const Config& config, std::string& error) {
  SizeSoftwareRasterizer();
  glfwSetErrorCallback(OnError);
  if (!glfwInit()) {
    error = "no display to open a window on (" + lastGlfwError + ")";
    return nullptr;
  }
  glfwDefaultWindowHints();
  glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
  glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
  glfwWindowHint(GLFW_VISIBLE, config.visible ? GLFW_TRUE : GLFW_FALSE);
  glfwWindowHint(GLFW_DEPTH_BITS, 24);
  glfwWindowHint(GLFW_SCALE_TO_MONITOR, GLFW_TRUE);
  GLFWwindow* w = glfwCreateWindow(config.width, config.height, config.title.c_str(), nullptr, nullptr);
  if (!w) {
    // Some drivers give ES only through EGL.
    glfwWindowHint(GLFW_CONTEXT_CREATION_API, GLFW_EGL_CONTEXT_API);
    w = glfwCreateWindow(config.width, config.height, config.title.c_str(), nullptr, nullptr);
  }
  if (!w) {
    error = "no OpenGL ES 3.0 window (" + lastGlfwError + ")";
    glfwTerminate();
    return nullptr;
  }
  std::unique_ptr<GlfwWindow> win(new GlfwWindow());
  win->window_ = w;
  glfwSetWindowUserPointer(w, win.get());
  glfwMakeContextCurrent(w);
  glfwSetWindowSizeLimits(w, 180, 320, GLFW_DONT_CARE, GLFW_DONT_CARE);
  glfwGetFramebufferSize(w, &win->fbWidth_, &win->fbHeight_);

  glfwSetFramebufferSizeCallback(w, [](GLFWwindow* gw, int width, int height) {
    auto* self = From(gw);
    self->fbWidth_ = width;
    self->fbHeight_ = height;
    if (self->onResize) self->onResize(width, height);
  });
  glfwSetMouseButtonCallback(w, [](GLFWwindow* gw, int button, int action, int) {
    auto* self = From(gw);
    if (button != GLFW_MOUSE_BUTTON_LEFT) return;
    double sx, sy;
    glfwGetCursorPos(gw, &sx, &sy);
    float x, y;
    self->Pixels(sx, sy, x, y);
    if (action == GLFW_PRESS) {
      self->mouseDown_ = true;
      if (self->onPointerDown) self->onPointerDown(x, y);
    } else if (action == GLFW_RELEASE && self->mouseDown_) {
      self->mouseDown_ = false;
      if (self->onPointerUp) self->onPointerUp(x, y);
    }
  });
  glfwSetCursorPosCallback(w, [](GLFWwindow* gw, double sx, double sy) {
    auto* self = From(gw);
    if (!self->mouseDown_ || !self->onPointerMove) return;
    float x, y;
    self->Pixels(sx, sy, x, y);
    self->onPointerMove(x, y);
  });
  glfwSetKeyCallback(w, [](GLFWwindow* gw, int key, int, int action, int) {
    auto* self = From(gw);
    if (!self->onKey) return;
    // Held down, Backspace goes on deleting as in any text field; the other keys act once.
    if (key == GLFW_KEY_BACKSPACE && (action == GLFW_PRESS || action == GLFW_REPEAT)) self->onKey(Key::Backspace);
    if (action != GLFW_PRESS) return;
    if (key == GLFW_KEY_ESCAPE)
      self->onKey(Key::Escape);
    else if (key == GLFW_KEY_SPACE)
      self->onKey(Key::Space);
    else if (key == GLFW_KEY_ENTER || key == GLFW_KEY_KP_ENTER)
      self->onKey(Key::Enter);
  });
  glfwSetCharCallback(w, [](GLFWwindow* gw, unsigned int codepoint) {
    auto* self = From(gw);
    if (!self->onCharacters) return;
    self->onCharacters(EncodeUtf8(codepoint));
  });
  glfwSetWindowFocusCallback(w, [](GLFWwindow* gw, int focused) {
    auto* self = From(gw);
    if (!focused && self->mouseDown_) {  // the release will never come to us
      self->mouseDown_ = false;
      if (self->onPointerUp) self->onPointerUp(-1, -1);
    }
    if (self->onFocus) self->onFocus(focused == GLFW_TRUE);
  });
  glfwSetWindowIconifyCallback(w, [](GLFWwindow* gw, int iconified) {
    auto* self = From(gw);
    self->iconified_ = iconified == GLFW_TRUE;
    if (self->onIconify) self->onIconify(self->iconified_);
  });
  return win;
}

GlfwWindow::~GlfwWindow() {
  if (window_) glfwDestroyWindow(window_);
  glfwTerminate();
}

void GlfwWindow::Pixels(double sx, double sy, float& px, float& py) const {
  // Cursor positions come in screen coordinates; on a scaled display pixels differ.
  int ww = 1, wh = 1;
  glfwGetWindowSize(window_, &ww, &wh);
  px = static_cast<float>(sx * fbWidth_ / (ww > 0 ? ww : 1));
  py = static_cast<float>(sy * fbHeight_ / (wh > 0 ? wh : 1));
}

bool GlfwWindow::focused() const { return glfwGetWindowAttrib(window_, GLFW_FOCUSED) == GLFW_TRUE; }

bool GlfwWindow::ShouldClose() const { return glfwWindowShouldClose(window_); }
void GlfwWindow::PollEvents() { glfwPollEvents(); }
void GlfwWindow::SwapBuffers() { glfwSwapBuffers(window_); }

void GlfwWindow::SetSwapInterval(int interval) {
  if (interval == swapInterval_) return;
  swapInterval_ = interval;
  glfwSwapInterval(interval);
}

}  // namespace Engine
