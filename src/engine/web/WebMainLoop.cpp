#include "engine/web/WebMainLoop.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

namespace Engine::Web {
namespace {

struct LoopState {
  WebMainLoop::Frame frame;
  WebMainLoop::PauseHandler onHidden;
  bool hidden = false;
  bool lost = false;  // the WebGL context is gone for good
  bool running = false;
  int cap = 0;
  bool yieldNext = false;  // the next animation frame is left to the browser
  double lastRun = -1;     // seconds
  long frames = 0;
};
LoopState& State() {
  static LoopState s;
  return s;
}

// Animation frames arrive with some jitter; a frame this close to the period still runs.
constexpr double kCapSlackSeconds = 0.002;

void Tick() {
  auto& s = State();
  if (s.yieldNext) {
    s.yieldNext = false;
    return;
  }
  double now = emscripten_get_now() / 1000.0;
  if (s.cap > 0 && s.lastRun >= 0 && now - s.lastRun < 1.0 / s.cap - kCapSlackSeconds) return;
  s.lastRun = now;
  ++s.frames;
  if (s.frame) s.frame(now);
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
  WebMainLoop::SetHidden(e->hidden != 0);
  return EM_FALSE;
}

EM_BOOL OnContextLost(int, const void*, void*) {
  WebMainLoop::ContextLost();
  return EM_FALSE;  // the page's loader shows what happened
}

}  // namespace

void WebMainLoop::Run(Frame frame, PauseHandler onHidden) {
  auto& s = State();
  s.frame = std::move(frame);
  s.onHidden = std::move(onHidden);
  emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibility);
  emscripten_set_webglcontextlost_callback("#canvas", nullptr, EM_FALSE, OnContextLost);
  emscripten_set_main_loop(Tick, 0, EM_FALSE);
  s.running = true;
  EmscriptenVisibilityChangeEvent v;
  if (emscripten_get_visibility_status(&v) == EMSCRIPTEN_RESULT_SUCCESS && v.hidden) SetHidden(true);
  // The first frame is drawn now rather than at the next animation frame: the page shows it at
  // the next refresh instead of the one after. That animation frame then draws nothing: the
  // browser reads the canvas back for the screen right after it, and a second frame drawn there
  // would be read in the first one's place, the first picture waiting for its work.
  if (!s.hidden) {
    Tick();
    s.yieldNext = true;
  }
}

void WebMainLoop::SetHidden(bool hidden) {
  auto& s = State();
  if (hidden == s.hidden) return;
  s.hidden = hidden;
  if (s.running && !s.lost) {
    if (hidden) {
      emscripten_pause_main_loop();
    } else {
      s.lastRun = -1;
      emscripten_resume_main_loop();
    }
  }
  if (s.onHidden) s.onHidden(hidden);
}

void WebMainLoop::ContextLost() {
  auto& s = State();
  if (s.lost) return;
  s.lost = true;
  if (s.running) emscripten_pause_main_loop();
  if (s.onHidden) s.onHidden(true);
}

bool WebMainLoop::hidden() { return State().hidden; }
void WebMainLoop::SetFrameRateCap(int fps) { State().cap = fps > 0 ? fps : 0; }
long WebMainLoop::framesRun() { return State().frames; }

}  // namespace Engine::Web
