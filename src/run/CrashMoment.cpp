#include "run/CrashMoment.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Rendering.h"
#include "run/GameTags.h"
#include "run/KRVPlayer.h"

namespace Korvanta {

namespace {

// A copy of `from`'s look at its place in the world, under `parent` (which stands at the origin).
Engine::GameObject* DrawOnlyCopy(Engine::World& w, const Engine::GameObject& from, Engine::GameObject* parent,
                                 const std::shared_ptr<Engine::Material>& material) {
  auto* filter = from.GetComponent<Engine::MeshFilter>();
  auto* renderer = from.GetComponent<Engine::MeshRenderer>();
  if (!filter || !renderer) return nullptr;
  auto* copy = w.CreateObject(from.name(), parent);
  copy->transform().SetPosition(from.transform().position());
  copy->transform().SetRotation(from.transform().rotation());
  copy->transform().SetLocalScale(from.transform().lossyScale());
  copy->AddComponent<Engine::MeshFilter>()->mesh = filter->mesh;
  auto* drawn = copy->AddComponent<Engine::MeshRenderer>();
  drawn->sharedMaterial = material ? material : renderer->sharedMaterial;
  return copy;
}

std::shared_ptr<Engine::Material> PlaneMaterial(const Engine::GameObject& player) {
  if (auto* planes = player.Find("Planes"))
    if (auto* r = planes->GetComponentInChildren<Engine::MeshRenderer>()) return r->sharedMaterial;
  return nullptr;
}

}  // namespace

void CrashMoment::Crashed(Engine::GameObject* wall) {
  // A second wall in the same step, or any wall touched by a plane that is already down.
  if (crashed_ || PlayerIsDead(gameObject())) return;
  crashed_ = true;
  t_ = 0;
  Engine::World& w = world();
  auto* root = w.CreateObject("CrashMoment");
  root_ = root;
  for (Engine::GameObject* standing : w.FindGameObjectsWithTag(Tags::Wall))
    DrawOnlyCopy(w, *standing, root, standing == wall ? hitMaterial : nullptr);
  if (wall && !wall->activeInHierarchy()) DrawOnlyCopy(w, *wall, root, hitMaterial);

  // The plane's pieces, spread evenly around the crash (no draw from the game's random source).
  auto material = PlaneMaterial(*gameObject());
  if (!material) material = debrisMaterial;
  const Engine::Vec3 at = transform().position();
  pieces_.clear();
  for (int i = 0; debrisMesh && i < debrisCount; ++i) {
    const float k = static_cast<float>(i) / static_cast<float>(std::max(1, debrisCount));
    const float around = 6.2831853f * k + 0.5f;
    const float up = 0.6f * std::sin(7.3f * k + 1.1f);
    const Engine::Vec3 dir = glm::normalize(Engine::Vec3(std::cos(around), std::sin(around) + up, 0.4f + 0.5f * k));
    auto* piece = w.CreateObject("Piece", root);
    piece->transform().SetPosition(at);
    const float size = 0.18f + 0.14f * std::fmod(k * 5.0f, 1.0f);
    piece->transform().SetLocalScale(Engine::Vec3(size));
    piece->AddComponent<Engine::MeshFilter>()->mesh = debrisMesh;
    piece->AddComponent<Engine::MeshRenderer>()->sharedMaterial = material;
    const float speed = debrisSpeed * (0.6f + 0.4f * std::fmod(k * 3.0f + 0.3f, 1.0f));
    pieces_.push_back({piece, dir * speed, Engine::Vec3(300 + 200 * k, 500 - 300 * k, 150 * k), size});
  }
}

void CrashMoment::Live() { Clear(); }

void CrashMoment::Update() {
  if (!crashed_ || !root_) return;
  const float dt = world().time().deltaTime;
  t_ += dt;
  if (hitMaterial) {
    const float pulse = 0.5f + 0.5f * std::cos(6.2831853f * hitPulsesPerSecond * t_);
    hitMaterial->color = Engine::Color::Lerp(hitColorB, hitColorA, pulse);
  }
  const float left = debrisLifetime > 0 ? std::clamp(1 - t_ / debrisLifetime, 0.0f, 1.0f) : 0.0f;
  for (Piece& p : pieces_) {
    auto* go = p.object.get();
    if (!go) continue;
    if (left <= 0) {
      go->SetActive(false);
      continue;
    }
    p.velocity *= std::pow(0.25f, dt);  // air drag: the burst slows as it spreads
    go->transform().SetPosition(go->transform().position() + p.velocity * dt);
    go->transform().Rotate(glm::normalize(p.spin), glm::length(p.spin) * dt);
    go->transform().SetLocalScale(Engine::Vec3(p.size * left));
  }
}

void CrashMoment::OnDestroy() {
  // Only when the scene goes, and the copies with it.
  root_ = nullptr;
  pieces_.clear();
}

void CrashMoment::Clear() {
  if (auto* root = root_.get()) world().Destroy(root);
  root_ = nullptr;
  pieces_.clear();
  crashed_ = false;
}

}  // namespace Korvanta
