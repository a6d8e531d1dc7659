#include "screens/ScreenBase.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Canvases {

void ScreenBase::EnsureCreated() {
  if (created_) return;
  // Set before Create(), so that a nested call from inside it returns at once instead of creating
  // the screen twice.
  created_ = true;
  Create();
}

void ScreenBase::Show() {
  closing_ = false;
  // If activation runs Awake, the screen is created there and the EnsureCreated below finds
  // nothing left to do.
  gameObject()->SetActive(true);
  EnsureCreated();
}

void ScreenBase::Deactivate(float delay) {
  closing_ = true;
  StartRoutine(deactivate(delay));
}

Korvanta::Routine ScreenBase::deactivate(float delay) {
  co_await Engine::WaitForSeconds{delay};
  OnDeactivated.Invoke();
  gameObject()->SetActive(false);
}

Engine::GameObject* ScreenBase::Part(std::string_view path, Engine::GameObject* root) const {
  if (!root) root = gameObject();
  return root->Find(path);
}

Engine::Ui::Text* ScreenBase::TextAt(std::string_view path, Engine::GameObject* root) const {
  auto* go = Part(path, root);
  return go ? go->GetComponent<Engine::Ui::Text>() : nullptr;
}

Engine::Ui::Image* ScreenBase::ImageAt(std::string_view path, Engine::GameObject* root) const {
  auto* go = Part(path, root);
  return go ? go->GetComponent<Engine::Ui::Image>() : nullptr;
}

Engine::Ui::Button* ScreenBase::ButtonAt(std::string_view path, Engine::GameObject* root) const {
  auto* go = Part(path, root);
  return go ? go->GetComponent<Engine::Ui::Button>() : nullptr;
}

void SetShown(Engine::GameObject* go, bool shown) {
  if (go) go->SetActive(shown);
}

void SetShown(Engine::Component* part, bool shown) {
  if (part) part->gameObject()->SetActive(shown);
}

void SetText(Engine::Ui::Text* text, const std::string& value) {
  if (text) text->text = value;
}

std::string GetText(const Engine::Ui::Text* text) { return text ? text->text : std::string(); }

void SetFill(Engine::Ui::Image* image, float value) {
  if (image) image->SetFillAmount(value);
}

float GetFill(const Engine::Ui::Image* image, float whenMissing) { return image ? image->fillAmount() : whenMissing; }

bool IsShown(const Engine::GameObject* go) { return go && go->activeSelf(); }

}  // namespace Canvases
