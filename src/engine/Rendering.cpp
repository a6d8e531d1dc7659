#include "engine/Rendering.h"

#include "core/Tags.h"
#include "engine/GameObject.h"
#include "engine/World.h"

namespace Engine {

Material& Renderer::material() {
  if (!sharedMaterial || ownCopy_.lock() != sharedMaterial) {
    sharedMaterial = sharedMaterial ? sharedMaterial->Clone() : std::make_shared<Material>();
    sharedMaterial->name += " (Instance)";
    ownCopy_ = sharedMaterial;
  }
  return *sharedMaterial;
}

Camera* Camera::Main(const World& world) {
  for (auto* go : world.FindGameObjectsWithTag(Tags::MainCamera))
    if (auto* cam = go->GetComponent<Camera>(); cam && cam->enabled()) return cam;
  return nullptr;
}

void ParticleSystem::Emit(int count) {
  auto& rnd = world().random();
  Vec3 origin = transform().position();
  for (int i = 0; i < count; ++i) {
    Particle p;
    p.position = origin;
    p.velocity = rnd.OnUnitSphere() * startSpeed * rnd.Range(0.3f, 1.0f);
    p.size = startSize;
    p.remainingLifetime = startLifetime;
    p.color[0] = static_cast<uint8_t>(startColor.r * 255);
    p.color[1] = static_cast<uint8_t>(startColor.g * 255);
    p.color[2] = static_cast<uint8_t>(startColor.b * 255);
    p.color[3] = static_cast<uint8_t>(startColor.a * 255);
    particles.push_back(p);
  }
  emitted += count;
  simulate = true;
}

void ParticleSystem::OnEnable() {
  if (burstOnEnable > 0) Emit(burstOnEnable);
}

void ParticleSystem::Update() {
  if (!simulate) return;
  float dt = world().deltaTime();
  for (auto& p : particles) {
    p.position += p.velocity * dt;
    p.remainingLifetime -= dt;
    float life = startLifetime > 0 ? p.remainingLifetime / startLifetime : 0;
    p.color[3] = static_cast<uint8_t>(255 * (life < 0 ? 0 : life));
  }
  std::erase_if(particles, [](const Particle& p) { return p.remainingLifetime <= 0; });
}

}  // namespace Engine
