#pragma once
// A component the autopilot asks for every frame, found once per scene load instead of by a
// walk of the whole scene each time (that walk was a seventh of a headless session). It answers
// as World::FindObjectOfType<T>() would for a scene that holds at most one T: the one found,
// while it lives and its object is active; a scene without one is searched again at each ask.

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/World.h"

namespace Korvanta::App {

template <class T>
class SceneLookup {
 public:
  explicit SceneLookup(Engine::World& world) : world_(world) {}

  [[nodiscard]] T* get() {
    if (world_.sceneLoads() != loads_ || !found_) {
      loads_ = world_.sceneLoads();
      found_ = world_.FindObjectOfType<T>(true);
    }
    T* t = found_.get();
    if (!t || t->isDestroyed() || !t->gameObject()->activeInHierarchy()) return nullptr;
    return t;
  }

 private:
  Engine::World& world_;
  int loads_ = -1;
  Engine::Weak<T> found_;
};

}  // namespace Korvanta::App
