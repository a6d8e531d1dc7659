#include "scenery/SimpleRotator.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/World.h"

namespace Korvanta {

void SimpleRotator::Update() {
  transform().Rotate(Engine::Vec3(0, 1, 0), speed * world().time().deltaTime, Engine::Space::World);
}

}  // namespace Korvanta
