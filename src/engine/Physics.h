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

// A collider's shape in world space, as the contact tests take it.
struct ColliderShape {
  bool sphere = false;
  Vec3 center{0};
  glm::mat3 axes{1};  // columns: the box's unit axes in world space
  Vec3 half{0};       // box half extents
  float radius = 0;   // sphere radius, or the box's bounding radius
};

class Collider : public Component {
 public:
  enum class Kind : uint8_t { Box, Sphere, Mesh };

  bool isTrigger = false;
  Vec3 center{0, 0, 0};

  [[nodiscard]] Kind kind() const { return kind_; }
  [[nodiscard]] Rigidbody* attachedRigidbody() const;
  void Awake() override;
  void OnDestroy() override;
  [[nodiscard]] uint32_t id() const { return id_; }

 protected:
  explicit Collider(Kind kind) : kind_(kind) {}

 private:
  friend class Physics;
  Kind kind_;
  uint32_t id_ = 0;
  size_t slot_ = SIZE_MAX;  // where it stands in the physics' list
  // Kept from the last step while neither the pose (of this object or a parent) nor the
  // collider's own measures changed: most of a tunnel stands still from one step to the next.
  ColliderShape shape_;
  uint64_t shapeAt_ = 0;  // 0: none kept
  Vec3 shapeCenter_{0}, shapeSize_{0};
  float shapeRadius_ = 0;
  // How far the kept shape reaches from its root's position (the topmost parent's), with the
  // root and its scale then: it stays true while only the root moves or turns, as a ring of the
  // tunnel does, so a step can tell that the collider is out of reach without working it out.
  float reach_ = 0;
  const Transform* reachRoot_ = nullptr;
  Vec3 reachRootScale_{0};
  Vec3 reachCenter_{0};  // the shape's centre about the root's position, in the root's own axes
  // The body, kept while no component was added or destroyed anywhere and the parents stay.
  mutable Rigidbody* body_ = nullptr;
  mutable uint64_t bodyAt_ = 0;
};

class BoxCollider : public Collider {
 public:
  BoxCollider() : Collider(Kind::Box) {}
  Vec3 size{1, 1, 1};
};

class SphereCollider : public Collider {
 public:
  SphereCollider() : Collider(Kind::Sphere) {}
  float radius = 0.5f;
};

// Mesh colliders carry a mesh for the scenery; they take part in no contact here.
struct Mesh;
class MeshCollider : public Collider {
 public:
  MeshCollider() : Collider(Kind::Mesh) {}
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
  [[nodiscard]] size_t ColliderCount() const { return colliderCount_; }
  [[nodiscard]] uint64_t pairTests() const { return pairTests_; }

 private:
  // The collider's shape this step (false: it touches nothing now).
  static bool ShapeOf(Collider* c, ColliderShape& out, Rigidbody*& body);
  // The collider's kept reach, if it still holds (false: work the shape out); gives back its
  // root either way.
  static bool KeptReach(const Collider* c, const Transform*& root, float& reach);
  // In the order they were registered; one that leaves is nulled where it stands and the list
  // closed up at the next step (a scene torn down would otherwise search it once per collider).
  std::vector<Collider*> colliders_;
  size_t colliderCount_ = 0;
  bool collidersGone_ = false;
  std::vector<Rigidbody*> bodies_;
  // The colliders that can touch (not meshes) in the list's order, each with its body
  // (attachedRigidbody) as of componentsChangedAt, from a list of `listed_` colliders.
  struct Entry {
    Collider* c;
    Rigidbody* body;
  };
  std::vector<Entry> entries_;
  size_t listed_ = 0;
  uint64_t bodiesAt_ = 0;
  bool bodiesKept_ = false;
  std::unordered_set<uint64_t> touching_, next_;
  uint32_t nextId_ = 1;
  uint64_t pairTests_ = 0;
};

}  // namespace Engine
