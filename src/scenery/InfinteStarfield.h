#pragma once
// A fixed number of stars in a sphere around this object (which moves with the camera). Stars
// that fall beyond the sphere go back onto its surface in a random direction; stars close to
// the centre fade and shrink. The particle display on the same object draws them: this writes
// its whole particle list every frame.

#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Rendering.h"

namespace Korvanta {

class InfinteStarfield : public Engine::Component {
 public:
  InfinteStarfield() : Component(Engine::kUpdate) {}

  Engine::GameObject* tx = nullptr;  // the centre; this object, taken before the first frame
  std::vector<Engine::Particle> points;
  bool hasPoints = false;  // the stars exist (an empty field is still a field)
  int32_t starsMax = 100;
  float starSize = 1;
  float starDistance = 10;
  float starClipDistance = 1;
  float starDistanceSqr = 0;
  float starClipDistanceSqr = 0;

  void Start() override;
  void Update() override;
  void CreateStars();

 private:
  Engine::ParticleSystem* display_ = nullptr;
};

}  // namespace Korvanta
