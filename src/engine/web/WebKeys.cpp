#include "engine/web/WebKeys.h"

#include <emscripten/html5.h>

#include <cstring>

namespace Engine::Web {
namespace {

EM_BOOL KeyThunk(int, const EmscriptenKeyboardEvent* e, void* self) {
  return static_cast<WebKeys*>(self)->OnKey(e->key, e->repeat != 0);
}
EM_BOOL BlurThunk(int, const EmscriptenFocusEvent*, void* self) {
  static_cast<WebKeys*>(self)->OnBlur();
  return EM_FALSE;
}

}  // namespace

WebKeys::WebKeys(KeyHandler onKey, BlurHandler onBlur) : onKey_(std::move(onKey)), onBlur_(std::move(onBlur)) {
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, KeyThunk);
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, BlurThunk);
}

WebKeys::~WebKeys() {
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
}

bool WebKeys::OnKey(const char* key, bool repeat) {
  if (!onKey_) return false;
  const bool typingNow = typing && typing();
  if (typingNow && std::strcmp(key, "Enter") != 0 && std::strcmp(key, "Escape") != 0) return false;
  if (repeat) return false;
  if (std::strcmp(key, "Escape") == 0)
    onKey_(Key::Escape);
  else if (std::strcmp(key, " ") == 0)
    onKey_(Key::Space);
  else if (std::strcmp(key, "Enter") == 0)
    onKey_(Key::Enter);
  else
    return false;  // every other key keeps its meaning for the browser
  return true;
}

void WebKeys::OnBlur() {
  if (onBlur_) onBlur_();
}

}  // namespace Engine::Web
