#include "engine/web/WebTextInput.h"

#include <emscripten/emscripten.h>

namespace Engine::Web {
namespace {

// clang-format off
EM_JS(void, krv_typing_create, (void* self), {
  var el = document.getElementById("korvanta-typing");
  if (!el) {
    el = document.createElement("input");
    el.id = "korvanta-typing";
    el.type = "text";
    el.setAttribute("autocomplete", "off");
    el.setAttribute("autocorrect", "off");
    el.setAttribute("autocapitalize", "off");
    el.setAttribute("spellcheck", "false");
    el.setAttribute("enterkeyhint", "done");
    el.setAttribute("aria-label", "Text");
    // Invisible but focusable (display:none never opens a keyboard); 16px so that iOS does not
    // zoom the page to it.
    el.style.cssText = "position:fixed;left:0;bottom:0;width:1px;height:1px;opacity:0;border:0;padding:0;" +
                       "margin:0;font-size:16px;pointer-events:none;background:transparent;color:transparent";
    document.body.appendChild(el);
  }
  var send = function(kind) {
    var v = kind == 0 ? el.value : "";
    var size = lengthBytesUTF8(v) + 1, p = _malloc(size);
    stringToUTF8(v, p, size);
    Module["_krv_typing_event"](self, kind, p);
    _free(p);
  };
  el.oninput = function() { send(0); };
  el.onblur = function() { send(1); };
});
EM_JS(void, krv_typing_focus, (const char* text, int maxLength, int fromTap), {
  var el = document.getElementById("korvanta-typing");
  if (!el) return;
  // Focused earlier outside a tap, a phone may have kept its keyboard closed: a tap focuses anew.
  if (fromTap && document.activeElement === el) el.blur();
  var v = UTF8ToString(text);
  if (el.value != v) el.value = v;
  // The field counts code points; the input counts UTF-16 units, so leave it room.
  el.maxLength = maxLength > 0 ? maxLength * 2 : 524288;
  if (document.activeElement !== el) el.focus({preventScroll : true});
  try { el.setSelectionRange(v.length, v.length); } catch (e) {}
});
EM_JS(void, krv_typing_set, (const char* text), {
  var el = document.getElementById("korvanta-typing");
  var v = UTF8ToString(text);
  if (el && el.value != v) el.value = v;
});
EM_JS(void, krv_typing_blur, (), {
  var el = document.getElementById("korvanta-typing");
  if (el && document.activeElement === el) el.blur();
});
EM_JS(int, krv_typing_focused, (), {
  var el = document.getElementById("korvanta-typing");
  return el && document.activeElement === el ? 1 : 0;
});
EM_JS(void, krv_typing_remove, (), {
  var el = document.getElementById("korvanta-typing");
  if (el) { el.oninput = null; el.onblur = null; }
});
// clang-format on

}  // namespace

WebTextInput::WebTextInput(Input& input) : input_(input) {
  krv_typing_create(this);
  input_.onTextInput = [this](const TextInputState& state) { Follow(state); };
}

WebTextInput::~WebTextInput() {
  input_.onTextInput = nullptr;
  krv_typing_remove();
}

void WebTextInput::FocusNow(const std::string& text) {
  blurring_ = true;
  krv_typing_focus(text.c_str(), 0, 1);
  blurring_ = false;
}

bool WebTextInput::typing() const { return krv_typing_focused() != 0; }

void WebTextInput::Follow(const TextInputState& state) {
  if (state.active) {
    krv_typing_focus(state.text.c_str(), static_cast<int>(state.maxLength), 0);
    return;
  }
  blurring_ = true;
  krv_typing_blur();
  blurring_ = false;
  krv_typing_set("");
}

void WebTextInput::OnInput(const std::string& value) { input_.ReplaceText(value); }

void WebTextInput::OnBlur() {
  if (!blurring_) input_.TextKey(TextEvent::Kind::Blur);
}

}  // namespace Engine::Web

extern "C" EMSCRIPTEN_KEEPALIVE void krv_typing_event(void* self, int kind, const char* text) {
  auto* input = static_cast<Engine::Web::WebTextInput*>(self);
  if (kind == 0)
    input->OnInput(text ? text : "");
  else
    input->OnBlur();
}
