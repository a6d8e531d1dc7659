/*
 * Adds speed times frame time to a running offset, which advances even without a renderer, and
 * writes its X and Y to the material.
 */
#include "scenery/KRVAnimateUVW.h"

#include "platform/GameObject.h"
#include "platform/Rendering.h"
#include "platform/World.h"

namespace Korvanta {

void KRVAnimateUVW::Update() {
  currentUVW += animationSpeed * world().time().deltaTime;
  if (auto* renderer = GetComponent<Engine::Renderer>())
    renderer->material().mainTextureOffset = Engine::Vec2(currentUVW.x, currentUVW.y);
}

}  // namespace Korvanta
