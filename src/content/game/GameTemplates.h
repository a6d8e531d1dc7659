#pragma once
// The template objects of the Game scene: the obstacle ring, the player and the default plane.

#include <memory>

#include "engine/Rendering.h"
#include "engine/World.h"

namespace Korvanta::Content {

// The materials every copy shares, so a theme change shows on all of them at once.
struct GameMaterials {
  std::shared_ptr<Engine::Material> section;   // ring frames and the spinning backdrop
  std::shared_ptr<Engine::Material> obstacle;  // walls
  std::shared_ptr<Engine::Material> gem;
  static GameMaterials Make();
};

// One ring: "Wall0".."Wall11" in order around the axis (wall k spans 30k..30k+30 degrees from
// +X), each tagged "wall" with a touch block and a near-miss "Piece"; the scoring trigger on the
// root; a gem pickup in the opening that every layout has (between walls 0 and 1).
Engine::Prefab SectionTemplate(const GameMaterials& materials);

// The player: "Planes" (animated) with the plane holder "PlanePrefab", "Effects"/"RegularEffect",
// the body collider tagged "Player" and the near-miss trigger "NearMiss".
Engine::Prefab PlayerTemplate();

// Angle of the middle of wall k in the ring's own frame, degrees.
inline float WallAngle(int k) { return 30.0f * static_cast<float>(k) + 15.0f; }

}  // namespace Korvanta::Content
