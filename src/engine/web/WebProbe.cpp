#include "engine/web/WebProbe.h"

#include <emscripten/emscripten.h>

#include <map>

namespace Engine::Web::WebProbe {
namespace {

std::function<std::string()>& Source() {
  static std::function<std::string()> source;
  return source;
}

struct Named {
  Call call;
  bool answering = false;
};
std::map<std::string, Named>& Calls() {
  static std::map<std::string, Named> calls;
  return calls;
}

// clang-format off
EM_JS(void, krv_install_probe, (const char* names), {
  if (window.hasOwnProperty('korvanta')) return;
  var read = function() {
    var json = UTF8ToString(Module['_krv_probe_state']());
    return JSON.parse(json || '{}');
  };
  var text = function(v) {
    var size = lengthBytesUTF8(v) + 1, p = _malloc(size);
    stringToUTF8(v, p, size);
    return p;
  };
  var call = function(name, arg) {
    var n = text(name), a = text(String(arg === undefined ? "" : arg));
    var out = UTF8ToString(Module['_krv_probe_call'](n, a));
    _free(n);
    _free(a);
    return out;
  };
  var api = {state : read};
  UTF8ToString(names).split(',').filter(function(e) { return e.length > 0; }).forEach(function(entry) {
    var answering = entry.charAt(0) == '?', name = answering ? entry.substring(1) : entry;
    api[name] = answering ? function(arg) {
      return new Promise(function(resolve, reject) {
        var out = call(name, arg);
        if (out.indexOf('error: ') == 0) reject(new Error(out.substring(7)));
        else resolve(JSON.parse(out));
      });
    } : function(arg) { return call(name, arg); };
  });
  Object.defineProperty(window, 'korvanta', {value : Object.freeze(api), writable : false, configurable : false});
});
// clang-format on

}  // namespace

void AddCall(const std::string& name, Call call) { Calls()[name] = Named{std::move(call), false}; }
void AddAnsweringCall(const std::string& name, Call call) { Calls()[name] = Named{std::move(call), true}; }

void Install(std::function<std::string()> source) {
  Source() = std::move(source);
  std::string names;
  for (const auto& [name, named] : Calls()) names += (named.answering ? "?" : "") + name + ",";
  krv_install_probe(names.c_str());
}

}  // namespace Engine::Web::WebProbe

extern "C" EMSCRIPTEN_KEEPALIVE const char* krv_probe_state() {
  static std::string last;
  auto& source = Engine::Web::WebProbe::Source();
  last = source ? source() : std::string("{}");
  return last.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* krv_probe_call(const char* name, const char* arg) {
  static std::string last;
  auto& calls = Engine::Web::WebProbe::Calls();
  auto it = calls.find(name ? name : "");
  last = it == calls.end() ? std::string("error: no such call") : it->second.call(arg ? arg : "");
  return last.c_str();
}
