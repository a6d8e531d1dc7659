#pragma once
// The page's way to type into our own text fields: a hidden <input> that holds the focused
// field's text. A phone opens its keyboard only for an element focused in the tap's own event
// handler, so the pointer handler calls FocusNow when the tap lands on a field; the field itself
// takes focus a frame later, when the tap is dispatched. The input's changes come to the field as
// its whole text (Input::ReplaceText), so a phone's keyboard may compose, correct and delete as
// it likes; the field filters and cuts what it gets, and the input follows the field's text.
// Enter and Escape reach the field through the window's keys (WebKeys), as on the desktop.

#include <string>

#include "engine/Input.h"

namespace Engine::Web {

class WebTextInput {
 public:
  explicit WebTextInput(Input& input);
  ~WebTextInput();
  WebTextInput(const WebTextInput&) = delete;
  WebTextInput& operator=(const WebTextInput&) = delete;

  // Focuses the hidden input with `text` now; only from a tap's own event handler.
  void FocusNow(const std::string& text);
  // The hidden input has the page's focus: the window's keys are typing, not the game's.
  [[nodiscard]] bool typing() const;

  // Called by the page's event listeners.
  void OnInput(const std::string& value);
  void OnBlur();

 private:
  void Follow(const TextInputState& state);

  Input& input_;
  bool blurring_ = false;  // our own blur: not the player's
};

}  // namespace Engine::Web
