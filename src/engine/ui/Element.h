#pragma once
// Small helpers for building UI trees in scene code.

#include <string>

#include "engine/ui/RectTransform.h"

namespace Engine {
class GameObject;
class World;
}  // namespace Engine

namespace Engine::Ui {

// A new object with a RectTransform (centred, 100 x 100 points until set).
GameObject* CreateElement(World& world, std::string name, GameObject* parent);
// A new root object with a Canvas covering the screen.
GameObject* CreateCanvas(World& world, std::string name, int sortingOrder = 0);
// The scene's event system object, made if the scene has none yet.
GameObject* EnsureEventSystem(World& world);
// The RectTransform of an element (null when it has none).
RectTransform* Rt(GameObject* element);

}  // namespace Engine::Ui
