#include "scenery/FollowUV.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Rendering.h"
#include "engine/Transform.h"

namespace Korvanta {

void FollowUV::Update() {
  auto* renderer = GetComponent<Engine::MeshRenderer>();
  if (!renderer) return;
  const Engine::Vec3 p = transform().position();
  const Engine::Vec3 s = transform().localScale();
  const Engine::Vec2 offset(p.x / s.x / parralax, p.y / s.y / parralax);
  // A zero scale or parallax would show a texture offset of infinity; keep the last one.
  if (!std::isfinite(offset.x) || !std::isfinite(offset.y)) return;
  renderer->material().mainTextureOffset = offset;
}

}  // namespace Korvanta
