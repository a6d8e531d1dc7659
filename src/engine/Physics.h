#pragma once
// Box and sphere colliders, trigger or solid. After each physics step the contacts that began
// in that step are reported once, to the components of both objects: OnTriggerEnter when either
// collider is a trigger, OnCollisionEnter otherwise. Only pairs in which at least one collider
// belongs to a body (a Rigidbody on the object or a parent) are tested; inactive objects do not
// collide. Small and exact; there is no rigid-body dynamics.

#include <cstdint>
#include <unordered_set>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace Engine {

class Rigidbody : public Component {
 public:
  void Awake() override;
  void OnDestroy() override;
};

class Collider : public Component {
 public:
  bool isTrigger = false;
  Vec3 center{0, 0, 0};

  [[nodiscard]] Rigidbody* attachedRigidbody() const;
  void Awake() override;
  void OnDestroy() override;
  [[nodiscard]] uint32_t id() const { return id_; }

 private:
  friend class Physics;
  uint32_t id_ = 0;
};

class BoxCollider : public Collider {
 public:
  Vec3 size{1, 1, 1};
};

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;
};

// Mesh colliders carry a mesh for the scenery; they take part in no contact here.
struct Mesh;
class MeshCollider : public Collider {
 public:
  std::shared_ptr<Mesh> sharedMesh;
};

class Physics {
 public:
  void Register(Collider* c);
  void Unregister(Collider* c);
  void RegisterBody(Rigidbody* b);
  void UnregisterBody(Rigidbody* b);
  // Detects the contacts of this step and reports the new ones.
  void Step();
  [[nodiscard]] static bool Overlap(const Collider& a, const Collider& b);
  [[nodiscard]] size_t ColliderCount() const { return colliders_.size(); }
  [[nodiscard]] uint64_t pairTests() const { return pairTests_; }

 private:
  std::vector<Collider*> colliders_;
  std::vector<Rigidbody*> bodies_;
  std::unordered_set<uint64_t> touching_, next_;
  uint32_t nextId_ = 1;
  uint64_t pairTests_ = 0;
};

}  // namespace Engine
