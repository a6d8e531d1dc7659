#pragma once
// The page's canvas with its WebGL 2 context. The canvas's backing store follows the size the
// page lays it out at times the device's pixel ratio, so drawing is sharp on phone screens.

#include <emscripten/html5.h>

#include <cstdint>
#include <string>

namespace Engine::Web {

class WebCanvas {
 public:
  explicit WebCanvas(std::string selector = "#canvas");
  ~WebCanvas();
  WebCanvas(const WebCanvas&) = delete;
  WebCanvas& operator=(const WebCanvas&) = delete;

  // Makes a WebGL 2 context current. Returns false (and says why on stderr) where the browser
  // offers none; the page has told the player already by then.
  bool CreateContext();
  // Matches the backing store to the laid-out size; call once per frame. Returns true on change.
  bool FollowLayout();

  // A shader program the page's loader built in this context from exactly these texts (and
  // has drawn with, so that WebGL's first draws with it are ready), as a GL name the renderer's
  // calls know; 0 when it built none. Each is given out once.
  static uint32_t TakePreparedProgram(const std::string& vertex, const std::string& fragment);

  [[nodiscard]] int width() const { return width_; }               // pixels
  [[nodiscard]] int height() const { return height_; }             // pixels
  [[nodiscard]] double pixelRatio() const { return pixelRatio_; }  // pixels per CSS point
  [[nodiscard]] const std::string& selector() const { return selector_; }

 private:
  std::string selector_;
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context_ = 0;
  int width_ = 0, height_ = 0;
  double pixelRatio_ = 1;
};

}  // namespace Engine::Web
