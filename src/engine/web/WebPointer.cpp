#include "engine/web/WebPointer.h"

#include <emscripten/emscripten.h>

namespace Engine::Web {
namespace {

EM_BOOL TouchThunk(int type, const EmscriptenTouchEvent* e, void* self) {
  return static_cast<WebPointer*>(self)->OnTouch(type, *e);
}
EM_BOOL MouseThunk(int type, const EmscriptenMouseEvent* e, void* self) {
  return static_cast<WebPointer*>(self)->OnMouse(type, *e);
}

// Window-level mouse events carry window coordinates; the canvas may sit inset (safe areas, a
// portrait column on a wide screen).
// clang-format off
EM_JS(void, krv_canvas_origin, (const char* selector, double* left, double* top), {
  var el = document.querySelector(UTF8ToString(selector));
  var r = el ? el.getBoundingClientRect() : {left : 0, top : 0};
  HEAPF64[left >> 3] = r.left;
  HEAPF64[top >> 3] = r.top;
});
// clang-format on

}  // namespace

WebPointer::WebPointer(WebCanvas& canvas, Handler handler) : canvas_(canvas), handler_(std::move(handler)) {
  const char* target = canvas_.selector().c_str();
  emscripten_set_touchstart_callback(target, this, EM_TRUE, TouchThunk);
  emscripten_set_touchmove_callback(target, this, EM_TRUE, TouchThunk);
  emscripten_set_touchend_callback(target, this, EM_TRUE, TouchThunk);
  emscripten_set_touchcancel_callback(target, this, EM_TRUE, TouchThunk);
  // The press starts on the canvas; moves and the release are followed over the whole window so
  // that a drag leaving the canvas still ends.
  emscripten_set_mousedown_callback(target, this, EM_TRUE, MouseThunk);
  emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, MouseThunk);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, MouseThunk);
}

WebPointer::~WebPointer() {
  const char* target = canvas_.selector().c_str();
  emscripten_set_touchstart_callback(target, nullptr, EM_TRUE, nullptr);
  emscripten_set_touchmove_callback(target, nullptr, EM_TRUE, nullptr);
  emscripten_set_touchend_callback(target, nullptr, EM_TRUE, nullptr);
  emscripten_set_touchcancel_callback(target, nullptr, EM_TRUE, nullptr);
  emscripten_set_mousedown_callback(target, nullptr, EM_TRUE, nullptr);
  emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
}

void WebPointer::Emit(PointerPhase phase, double cssX, double cssY) {
  lastX_ = cssX;
  lastY_ = cssY;
  double ratio = canvas_.pixelRatio();
  if (handler_) handler_(phase, static_cast<float>(cssX * ratio), static_cast<float>(cssY * ratio));
}

bool WebPointer::OnTouch(int eventType, const EmscriptenTouchEvent& e) {
  sawTouch_ = true;
  for (int i = 0; i < e.numTouches; ++i) {
    const EmscriptenTouchPoint& t = e.touches[i];
    if (!t.isChanged) continue;
    switch (eventType) {
      case EMSCRIPTEN_EVENT_TOUCHSTART:
        if (finger_ == kNone && !mouseDown_) {
          finger_ = t.identifier;
          Emit(PointerPhase::Down, t.targetX, t.targetY);
        }
        break;
      case EMSCRIPTEN_EVENT_TOUCHMOVE:
        if (t.identifier == finger_) Emit(PointerPhase::Move, t.targetX, t.targetY);
        break;
      case EMSCRIPTEN_EVENT_TOUCHEND:
        if (t.identifier == finger_) {
          finger_ = kNone;
          Emit(PointerPhase::Up, t.targetX, t.targetY);
        }
        break;
      case EMSCRIPTEN_EVENT_TOUCHCANCEL:
        if (t.identifier == finger_) {
          finger_ = kNone;
          Emit(PointerPhase::Cancel, t.targetX, t.targetY);
        }
        break;
      default:
        break;
    }
  }
  // Taking the touch keeps the page from scrolling, zooming or sending emulated mouse events.
  return EM_TRUE;
}

bool WebPointer::OnMouse(int eventType, const EmscriptenMouseEvent& e) {
  if (e.button != 0 && eventType != EMSCRIPTEN_EVENT_MOUSEMOVE) return EM_FALSE;
  if (finger_ != kNone) return EM_FALSE;
  double left = 0, top = 0;
  switch (eventType) {
    case EMSCRIPTEN_EVENT_MOUSEDOWN:
      mouseDown_ = true;
      Emit(PointerPhase::Down, e.targetX, e.targetY);
      return EM_TRUE;
    case EMSCRIPTEN_EVENT_MOUSEMOVE:
      if (!mouseDown_) return EM_FALSE;
      krv_canvas_origin(canvas_.selector().c_str(), &left, &top);
      Emit(PointerPhase::Move, e.clientX - left, e.clientY - top);
      return EM_TRUE;
    case EMSCRIPTEN_EVENT_MOUSEUP:
      if (!mouseDown_) return EM_FALSE;
      mouseDown_ = false;
      krv_canvas_origin(canvas_.selector().c_str(), &left, &top);
      Emit(PointerPhase::Up, e.clientX - left, e.clientY - top);
      return EM_TRUE;
    default:
      return EM_FALSE;
  }
}

}  // namespace Engine::Web
