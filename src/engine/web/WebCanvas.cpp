#include "engine/web/WebCanvas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/web/WebPage.h"

namespace Engine::Web {

WebCanvas::WebCanvas(std::string selector) : selector_(std::move(selector)) {}

WebCanvas::~WebCanvas() {
  if (context_ > 0) emscripten_webgl_destroy_context(context_);
}

bool WebCanvas::CreateContext() {
  EmscriptenWebGLContextAttributes attrs;
  emscripten_webgl_init_context_attributes(&attrs);
  attrs.majorVersion = 2;
  attrs.minorVersion = 0;
  attrs.alpha = EM_FALSE;  // the scene is opaque; an alpha canvas would blend with the page
  attrs.depth = EM_TRUE;
  attrs.stencil = EM_FALSE;
  attrs.antialias = WebPage::IsSoftwareRenderer() ? EM_FALSE : EM_TRUE;
  attrs.premultipliedAlpha = EM_FALSE;
  attrs.preserveDrawingBuffer = EM_FALSE;
  attrs.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
  attrs.failIfMajorPerformanceCaveat = EM_FALSE;  // software WebGL is slow but playable
  // The renderer uses WebGL 2 alone. Turning every extension on asks the browser for each in
  // turn, which held up the start by about 20 ms where WebGL runs in software.
  attrs.enableExtensionsByDefault = EM_FALSE;
  context_ = emscripten_webgl_create_context(selector_.c_str(), &attrs);
  if (context_ <= 0) {
    std::fprintf(stderr, "korvanta: this browser gives no WebGL 2 context (error %d)\n", static_cast<int>(context_));
    context_ = 0;
    return false;
  }
  emscripten_webgl_make_context_current(context_);
  FollowLayout();
  return true;
}

bool WebCanvas::FollowLayout() {
  double cssWidth = 0, cssHeight = 0;
  if (emscripten_get_element_css_size(selector_.c_str(), &cssWidth, &cssHeight) != EMSCRIPTEN_RESULT_SUCCESS)
    return false;
  double ratio = emscripten_get_device_pixel_ratio();
  if (!(ratio > 0)) ratio = 1;
  int w = std::max(1, static_cast<int>(std::lround(cssWidth * ratio)));
  int h = std::max(1, static_cast<int>(std::lround(cssHeight * ratio)));
  pixelRatio_ = cssWidth > 0 ? w / cssWidth : ratio;
  if (w == width_ && h == height_) return false;
  width_ = w;
  height_ = h;
  emscripten_set_canvas_element_size(selector_.c_str(), w, h);
  return true;
}

}  // namespace Engine::Web
