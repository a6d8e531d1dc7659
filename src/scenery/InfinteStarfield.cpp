#include "scenery/InfinteStarfield.h"

#include <cmath>
#include <glm/geometric.hpp>

#include "engine/GameObject.h"
#include "engine/World.h"

namespace Korvanta {

using Engine::Vec3;

void InfinteStarfield::Start() {
  tx = gameObject();
  starDistanceSqr = starDistance * starDistance;
  starClipDistanceSqr = starClipDistance * starClipDistance;
  display_ = GetComponent<Engine::ParticleSystem>();
}

void InfinteStarfield::CreateStars() {
  auto& random = world().random();
  const Vec3 centre = tx ? tx->transform().position() : transform().position();
  points.assign(starsMax > 0 ? static_cast<size_t>(starsMax) : 0, Engine::Particle{});
  for (auto& p : points) {
    p.position = random.InsideUnitSphere() * starDistance + centre;
    p.color[0] = p.color[1] = p.color[2] = p.color[3] = 255;
    p.size = starSize;
  }
  hasPoints = true;
}

void InfinteStarfield::Update() {
  if (!hasPoints) CreateStars();
  const Vec3 c = tx ? tx->transform().position() : transform().position();
  auto& random = world().random();
  for (auto& p : points) {
    Vec3 d = p.position - c;
    float d2 = glm::dot(d, d);
    if (d2 > starDistanceSqr) {
      Vec3 u = random.InsideUnitSphere();
      const float len = glm::length(u);
      u = len > 0 ? u / len : Vec3(0, 0, 1);
      p.position = c + u * starDistance;
      d = p.position - c;
      d2 = glm::dot(d, d);
    }
    if (d2 <= starClipDistanceSqr) {
      const float f = starClipDistanceSqr > 0 ? d2 / starClipDistanceSqr : 0.0f;
      p.color[0] = p.color[1] = p.color[2] = 255;
      p.color[3] = static_cast<uint8_t>(std::lround(f * 255.0f));
      p.size = f * starSize;
    }
  }
  if (!display_) display_ = GetComponent<Engine::ParticleSystem>();
  if (display_) display_->SetParticles(points.data(), points.size());
}

}  // namespace Korvanta
