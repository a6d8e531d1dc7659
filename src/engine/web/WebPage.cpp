#include "engine/web/WebPage.h"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <utility>

namespace Engine::Web::WebPage {
namespace {

// clang-format off
EM_JS(int, krv_is_touch_device, (), {
  var coarse = typeof matchMedia == 'function' && matchMedia('(pointer: coarse)').matches;
  return (coarse || (navigator.maxTouchPoints | 0) > 0) ? 1 : 0;
});

EM_JS(int, krv_is_software_gl, (), {
  // The loader's WebGL check has asked, on the context the game then draws with.
  return window.korvantaSoftwareGl === true ? 1 : 0;
});

EM_JS(int, krv_open_tab, (const char* url), {
  try {
    var w = window.open(UTF8ToString(url), '_blank', 'noopener,noreferrer');
    return 1;
  } catch (e) {
    return 0;
  }
});

EM_JS(int, krv_vibrate, (int ms), {
  try {
    return (typeof navigator.vibrate == 'function' && navigator.vibrate(ms)) ? 1 : 0;
  } catch (e) {
    return 0;
  }
});

// The browser reads the canvas back for the screen after the next animation frame, and draws the
// screen's picture from that; by the animation frame after it, the picture is up.
EM_JS(void, krv_first_frame, (), {
  if (typeof window.korvantaFirstFrame == 'function') window.korvantaFirstFrame();
  requestAnimationFrame(function() {
    requestAnimationFrame(function() {
      setTimeout(function() {
        if (typeof window.korvantaFirstPictureShown == 'function') window.korvantaFirstPictureShown();
        _krv_first_picture_shown();
      }, 0);
    });
  });
});

EM_JS(void, krv_mark, (const char* name), {
  if (typeof performance == 'object' && performance.mark) performance.mark('korvanta-' + UTF8ToString(name));
});

EM_JS(char*, krv_query, (const char* name), {
  var v = new URLSearchParams(location.search).get(UTF8ToString(name));
  if (v == null) return 0;
  var n = lengthBytesUTF8(v) + 1;
  var p = _malloc(n);
  stringToUTF8(v, p, n);
  return p;
});
// clang-format on

std::function<void()>& Shown() {
  static std::function<void()> shown;
  return shown;
}

}  // namespace

bool IsTouchDevice() { return krv_is_touch_device() != 0; }
bool IsSoftwareRenderer() { return krv_is_software_gl() != 0; }
bool OpenInNewTab(const std::string& url) { return krv_open_tab(url.c_str()) != 0; }
bool Vibrate(int milliseconds) { return krv_vibrate(milliseconds) != 0; }
void FirstFrameDrawn(std::function<void()> shown) {
  Shown() = std::move(shown);
  krv_first_frame();
}
void Mark(const char* name) { krv_mark(name); }

std::string QueryParameter(const std::string& name, const std::string& fallback) {
  char* v = krv_query(name.c_str());
  if (!v) return fallback;
  std::string out(v);
  std::free(v);
  return out;
}

}  // namespace Engine::Web::WebPage

extern "C" EMSCRIPTEN_KEEPALIVE void krv_first_picture_shown() {
  std::function<void()> shown;
  shown.swap(Engine::Web::WebPage::Shown());
  if (shown) shown();
}
