#include "engine/web/WebCanvas.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/web/WebPage.h"

namespace Engine::Web {
namespace {

// The loader's programs are WebGL objects of the context the module then makes current again;
// entered here in emscripten's table of GL names as its glCreateProgram would have.
// clang-format off
EM_JS(uint32_t, krv_take_prepared_program, (const char* vertex, const char* fragment), {
  var list = window.korvantaPrograms;
  if (!list || typeof GL != 'object' || !GLctx) return 0;
  var v = UTF8ToString(vertex), f = UTF8ToString(fragment);
  for (var i = 0; i < list.length; ++i) {
    var e = list[i];
    if (e.context !== GLctx || e.vertex !== v || e.fragment !== f) continue;
    list.splice(i, 1);
    var program = e.program;
    var id = GL.getNewId(GL.programs);
    program.name = id;
    program.maxUniformLength = program.maxAttributeLength = program.maxUniformBlockNameLength = 0;
    program.uniformIdCounter = 1;
    program.uniformLocsById = 0;
    program.uniformSizeAndIdsByName = {};
    GL.programs[id] = program;
    return id;
  }
  return 0;
});
// clang-format on

}  // namespace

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

uint32_t WebCanvas::TakePreparedProgram(const std::string& vertex, const std::string& fragment) {
  return krv_take_prepared_program(vertex.c_str(), fragment.c_str());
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
