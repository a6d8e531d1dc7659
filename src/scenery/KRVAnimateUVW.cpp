#include "scenery/KRVAnimateUVW.h"

#include "engine/GameObject.h"
#include "engine/Rendering.h"
#include "engine/World.h"

namespace Korvanta {

void KRVAnimateUVW::Update() {
  currentUVW += animationSpeed * world().time().deltaTime;
  if (auto* renderer = GetComponent<Engine::Renderer>())
    renderer->material().mainTextureOffset = Engine::Vec2(currentUVW.x, currentUVW.y);
}

}  // namespace Korvanta
