/*
 * Turns the object each frame by speed times frame time, so the rate does not depend on frame
 * rate.
 */
#include "scenery/SimpleRotator.h"

#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/World.h"

namespace Korvanta {

void SimpleRotator::Update() {
  transform().Rotate(Engine::Vec3(0, 1, 0), speed * world().time().deltaTime, Engine::Space::World);
}

}  // namespace Korvanta
