#include "engine/ui/Element.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"

namespace Engine::Ui {

GameObject* CreateElement(World& world, std::string name, GameObject* parent) {
  auto* go = world.CreateObject(std::move(name), parent);
  go->AddComponent<RectTransform>();
  return go;
}

GameObject* CreateCanvas(World& world, std::string name, int sortingOrder) {
  auto* go = CreateElement(world, std::move(name), nullptr);
  go->AddComponent<Canvas>()->sortingOrder = sortingOrder;
  return go;
}

GameObject* EnsureEventSystem(World& world) {
  if (auto* es = world.FindObjectOfType<EventSystem>(true)) return es->gameObject();
  auto* go = world.CreateObject("EventSystem");
  go->AddComponent<EventSystem>();
  return go;
}

RectTransform* Rt(GameObject* element) { return element ? element->GetComponent<RectTransform>() : nullptr; }

}  // namespace Engine::Ui
