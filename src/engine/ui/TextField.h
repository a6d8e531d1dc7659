#pragma once
// A one-line text field drawn by our own UI: a tap focuses it, typing goes to it, a caret blinks
// after the last character. Typing comes through the world's Input (TextEvent): GLFW's character
// and key callbacks on the desktop, the page's hidden input (which opens a phone's keyboard), or
// Input::TypeText in tests and the headless target. While a field has focus the keys keep no
// game meaning: Enter submits, Escape cancels, Backspace deletes, Space types.
//
// The element is the field's box (an Image, say); the layout gives it a Text child for the
// value, and may give it a "Caret" (a thin image, shown while focused) and a "Placeholder" text
// (shown while the value is empty). The value is kept within `maxLength` code points of the
// characters `allowed` lets through; a character it refuses is dropped, never stored.

#include <functional>
#include <string>

#include "core/Event.h"
#include "engine/Component.h"
#include "engine/Input.h"
#include "engine/ui/PointerEvents.h"

namespace Engine::Ui {

class Text;

class TextField : public Component, public IPointerClickHandler, public TextReceiver {
 public:
  TextField() : Component(kUpdate) {}

  // Found as the children "Text", "Caret" and "Placeholder" when not set.
  Text* text = nullptr;
  GameObject* caret = nullptr;
  GameObject* placeholder = nullptr;
  size_t maxLength = 32;                  // code points
  std::function<bool(char32_t)> allowed;  // none: every printable character
  bool interactable = true;
  float caretBlink = 0.53f;  // seconds on, then as long off (real time)

  EventOf<const std::string&> onSubmit;  // Enter: the value; the field has let go of focus
  Event onCancel;                        // Escape: the field has let go of focus
  Event onChanged;                       // the value changed by typing or SetValue

  [[nodiscard]] const std::string& value() const { return value_; }
  // Filtered and cut as typing is.
  void SetValue(const std::string& utf8);
  void Focus();
  void Blur();
  [[nodiscard]] bool focused() const;
  [[nodiscard]] bool IsInteractable() const;

  // The field a tap at this pixel would focus, or null: the page asks it in the tap's own
  // event handler, where a browser lets it open the keyboard.
  [[nodiscard]] static TextField* At(const World& world, float pixelX, float pixelY);
  // The focused field of the world, or null.
  [[nodiscard]] static TextField* Focused(const World& world);
  // The characters of `utf8` that `allowed` keeps, at most `maxLength` of them.
  [[nodiscard]] std::string Filter(const std::string& utf8) const;

  void Awake() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnPointerClick(PointerEventData& data) override;
  void ReceiveText(std::vector<TextEvent>& events) override;
  void PointerPressedAt(GameObject* hit) override;

 private:
  void Changed(bool tellPlatform);
  void ShowState();
  [[nodiscard]] TextInputState State() const;

  std::string value_;
  double caretSince_ = 0;  // real time of the last change: the caret shows at once after it
};

}  // namespace Engine::Ui
