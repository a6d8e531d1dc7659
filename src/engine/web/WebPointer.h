#pragma once
// One pointer from the page: the first finger on the canvas, or the mouse. A second finger is
// ignored until the first one lifts, so a palm or a stray thumb never jerks the plane. Positions
// are in canvas pixels, y down.

#include <emscripten/html5.h>

#include <functional>

#include "engine/web/WebCanvas.h"

namespace Engine::Web {

enum class PointerPhase { Down, Move, Up, Cancel };

class WebPointer {
 public:
  using Handler = std::function<void(PointerPhase phase, float x, float y)>;

  WebPointer(WebCanvas& canvas, Handler handler);
  ~WebPointer();
  WebPointer(const WebPointer&) = delete;
  WebPointer& operator=(const WebPointer&) = delete;

  [[nodiscard]] bool pressed() const { return finger_ != kNone || mouseDown_; }
  // True once the page has seen a touch: the device is played by finger.
  [[nodiscard]] bool sawTouch() const { return sawTouch_; }

  // Called by the page callbacks (public so the C callbacks can reach them).
  bool OnTouch(int eventType, const EmscriptenTouchEvent& e);
  bool OnMouse(int eventType, const EmscriptenMouseEvent& e);

 private:
  static constexpr long kNone = -1;
  void Emit(PointerPhase phase, double cssX, double cssY);

  WebCanvas& canvas_;
  Handler handler_;
  long finger_ = kNone;
  bool mouseDown_ = false;
  bool sawTouch_ = false;
  double lastX_ = 0, lastY_ = 0;
};

}  // namespace Engine::Web
