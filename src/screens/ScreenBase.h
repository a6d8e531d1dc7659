#pragma once
// What every screen shares: a creation step that runs once, no later than the first time the
// screen is shown; Show() for the start of a render; and Deactivate(delay), which waits, raises
// OnDeactivated while the screen is still shown, then hides it (ending the screen's routines).

#include <string>
#include <string_view>

#include "core/Event.h"
#include "core/Routine.h"
#include "engine/Component.h"
#include "engine/GameObject.h"

namespace Engine::Ui {
class Text;
class Image;
class Button;
}  // namespace Engine::Ui

namespace Canvases {

class ScreenBase : public Engine::Component {
 public:
  Korvanta::Event OnDeactivated;

  void Deactivate(float delay);
  void Awake() override { EnsureCreated(); }
  [[nodiscard]] bool created() const { return created_; }
  // Between Deactivate and the next Show: the screen's buttons must not act any more.
  [[nodiscard]] bool closing() const { return closing_; }

 protected:
  explicit ScreenBase(uint8_t updateMask = Engine::kNoUpdate) : Component(updateMask) {}
  // Finds the screen's parts by child name and registers its own listeners.
  virtual void Create() = 0;
  void EnsureCreated();
  // Shows the screen's object; a screen that was never shown is created first.
  void Show();

  // Parts by child path under `root` (the screen's object when null). Missing parts are null,
  // and the helpers below skip nulls, so a damaged layout shows less but never crashes.
  [[nodiscard]] Engine::GameObject* Part(std::string_view path, Engine::GameObject* root = nullptr) const;
  [[nodiscard]] Engine::Ui::Text* TextAt(std::string_view path, Engine::GameObject* root = nullptr) const;
  [[nodiscard]] Engine::Ui::Image* ImageAt(std::string_view path, Engine::GameObject* root = nullptr) const;
  [[nodiscard]] Engine::Ui::Button* ButtonAt(std::string_view path, Engine::GameObject* root = nullptr) const;

 private:
  Korvanta::Routine deactivate(float delay);
  bool created_ = false;
  bool closing_ = false;
};

// Null-safe edits of parts.
void SetShown(Engine::GameObject* go, bool shown);
void SetShown(Engine::Component* part, bool shown);
void SetText(Engine::Ui::Text* text, const std::string& value);
[[nodiscard]] std::string GetText(const Engine::Ui::Text* text);
void SetFill(Engine::Ui::Image* image, float value);
[[nodiscard]] float GetFill(const Engine::Ui::Image* image, float whenMissing = 0);
[[nodiscard]] bool IsShown(const Engine::GameObject* go);  // the object's own flag
template <class T>
[[nodiscard]] bool IsShown(const T* part) {
  return part && IsShown(part->gameObject());
}
// Registers a press listener on a button, if there is one.
template <class T>
void OnPress(Engine::Ui::Button* button, T* target, void (T::*method)());

}  // namespace Canvases

#include "engine/ui/Button.h"

namespace Canvases {
template <class T>
void OnPress(Engine::Ui::Button* button, T* target, void (T::*method)()) {
  if (button) button->onClick.AddListener(target, method);
}
}  // namespace Canvases
