#pragma once
// A scene shaped like a run, for the renderer's tests and benchmark: a camera down the tunnel,
// eight rings of twelve wall slots (two left open) on one shared material, terrain tiles below,
// a starfield, a backdrop and a HUD score.

#include <memory>

#include "engine/Rendering.h"
#include "engine/World.h"

namespace Engine::Sample {

struct Scene {
  Camera* camera = nullptr;
  std::shared_ptr<Material> obstacle;  // shared by every wall
  std::shared_ptr<Material> terrain;
  std::vector<GameObject*> rings;  // ring i stands at z = 10 * (i + 1)
  std::vector<MeshRenderer*> walls;
  ParticleSystem* stars = nullptr;
  GameObject* score = nullptr;  // the HUD's score text
};

inline const Color kSky{0.35f, 0.6f, 0.92f, 1};
inline const Color kWall{0.95f, 0.25f, 0.3f, 1};

// A box of the given size centred on the origin, without normals (the renderer makes flat ones).
std::shared_ptr<Mesh> BoxMesh(const Vec3& size);
struct Parts {
  bool hud = true;
  bool stars = true;
  bool backdrop = true;
};
Scene Build(World& world, Parts parts = {});

}  // namespace Engine::Sample
