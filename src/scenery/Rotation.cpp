#include "scenery/Rotation.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/World.h"

namespace Korvanta {

void Rotation::Update() {
  const float degrees = m_Speed * world().time().deltaTime;
  // Each turn moves the object's own axes for the next, so reordering these lines changes the
  // result.
  if (isRotateX) transform().Rotate(Engine::Vec3(1, 0, 0), degrees, Engine::Space::Self);
  if (isRotateY) transform().Rotate(Engine::Vec3(0, 1, 0), degrees, Engine::Space::Self);
  if (isRotateZ) transform().Rotate(Engine::Vec3(0, 0, 1), degrees, Engine::Space::Self);
}

}  // namespace Korvanta
