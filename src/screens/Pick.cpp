#include "screens/Pick.h"

#include "core/RenderOptions.h"
#include "engine/GameObject.h"
#include "engine/ui/Text.h"

namespace Canvases {

void Pick::EnsureCreated() {
  if (created_) return;
  // Awake and Render both come here, in either order; the flag keeps a later call from hiding an
  // open chest or adding the press handler twice.
  created_ = true;
  auto* go = gameObject();
  if (auto* b = go->Find("Button")) button = b->GetComponent<Engine::Ui::Button>();
  opened = go->Find("Open");
  if (auto* t = go->Find("Open/Text")) prizeText = t->GetComponent<Engine::Ui::Text>();
  SetShown(opened, false);
  OnPress(button, this, &Pick::Pressed);
}

void Pick::Render(int value) {
  EnsureCreated();
  isOpened = false;
  SetShown(opened, false);
  prize = value;
  SetText(prizeText, Korvanta::RenderOptions::FormatInt(value));
}

void Pick::Picked() {
  // Listeners run while isOpened is still false.
  OnItemPicked.Invoke();
  isOpened = true;
}

void Pick::Pressed() {
  if (!isOpened) OnItemPickedRequest.Invoke();
}

}  // namespace Canvases
