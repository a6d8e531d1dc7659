#pragma once
// The keyboard and window focus of a desktop browser: the keys a player reaches for (Escape,
// Space, Enter) and the window losing focus, as the desktop build has them.

#include <functional>

#include "engine/Input.h"

namespace Engine::Web {

class WebKeys {
 public:
  using KeyHandler = std::function<void(Key key)>;
  using BlurHandler = std::function<void()>;
  // True while the page's hidden input takes typing (WebTextInput): every key but Enter and
  // Escape is then the input's, Space and Backspace included.
  std::function<bool()> typing;

  WebKeys(KeyHandler onKey, BlurHandler onBlur);
  ~WebKeys();
  WebKeys(const WebKeys&) = delete;
  WebKeys& operator=(const WebKeys&) = delete;

  // Called by the page callbacks.
  bool OnKey(const char* key, bool repeat);
  void OnBlur();

 private:
  KeyHandler onKey_;
  BlurHandler onBlur_;
};

}  // namespace Engine::Web
