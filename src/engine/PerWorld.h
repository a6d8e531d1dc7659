#pragma once
// A static field whose value belongs to each world. The game's classes keep a few fields static
// because their design asks for it (a pause flag, an event or an instance that outlive scene
// loads); several worlds may live in one process (a replay verified on another thread while the
// game plays), so the class keeps the name and every world its own value: `isPaused(world())`.
// The value is made on first use, as T{}, and ends with its world.

#include <atomic>
#include <cstddef>

#include "engine/World.h"

namespace Engine {

template <class T>
class PerWorld {
 public:
  PerWorld() : slot_(World::NewSlot()) {}
  PerWorld(const PerWorld&) = delete;
  PerWorld& operator=(const PerWorld&) = delete;

  T& operator()(World& world) const { return world.SlotValue<T>(slot_); }
  const T& operator()(const World& world) const { return world.SlotValue<T>(slot_); }

 private:
  size_t slot_;
};

}  // namespace Engine
