#include "engine/web/WebProbe.h"

#include <emscripten/emscripten.h>

namespace Engine::Web::WebProbe {
namespace {

std::function<std::string()>& Source() {
  static std::function<std::string()> source;
  return source;
}

// clang-format off
EM_JS(void, krv_install_probe, (), {
  if (window.hasOwnProperty('korvanta')) return;
  var read = function() {
    var json = UTF8ToString(Module['_krv_probe_state']());
    return JSON.parse(json || '{}');
  };
  Object.defineProperty(window, 'korvanta', {
    value : Object.freeze({state : read}), writable : false, configurable : false
  });
});
// clang-format on

}  // namespace

void Install(std::function<std::string()> source) {
  Source() = std::move(source);
  krv_install_probe();
}

}  // namespace Engine::Web::WebProbe

extern "C" EMSCRIPTEN_KEEPALIVE const char* krv_probe_state() {
  static std::string last;
  auto& source = Engine::Web::WebProbe::Source();
  last = source ? source() : std::string("{}");
  return last.c_str();
}
