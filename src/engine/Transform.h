#pragma once
// Position, orientation and scale of a scene object, local to its parent, with world-space
// accessors. Euler angles follow the engine convention (see Math.h).

#include <cstdint>

#include "engine/Math.h"

namespace Engine {

class GameObject;

enum class Space { World, Self };

class Transform {
 public:
  explicit Transform(GameObject* owner) : owner_(owner) {}

  [[nodiscard]] GameObject* gameObject() const { return owner_; }
  [[nodiscard]] Transform* parent() const;

  [[nodiscard]] const Vec3& localPosition() const { return localPosition_; }
  void SetLocalPosition(const Vec3& p) {
    localPosition_ = p;
    Touch();
  }
  [[nodiscard]] const Quat& localRotation() const { return localRotation_; }
  void SetLocalRotation(const Quat& q) {
    localRotation_ = glm::normalize(q);
    Touch();
  }
  [[nodiscard]] const Vec3& localScale() const { return localScale_; }
  void SetLocalScale(const Vec3& s) {
    localScale_ = s;
    Touch();
  }
  [[nodiscard]] Vec3 localEulerAngles() const { return Math::EulerAngles(localRotation_); }
  void SetLocalEulerAngles(const Vec3& e) { SetLocalRotation(Math::Euler(e)); }

  [[nodiscard]] Vec3 position() const;
  void SetPosition(const Vec3& p);
  [[nodiscard]] Quat rotation() const;
  void SetRotation(const Quat& q);
  [[nodiscard]] Vec3 eulerAngles() const { return Math::EulerAngles(rotation()); }
  void SetEulerAngles(const Vec3& e) { SetRotation(Math::Euler(e)); }
  [[nodiscard]] Vec3 lossyScale() const;

  [[nodiscard]] Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
  [[nodiscard]] Vec3 up() const { return rotation() * Vec3(0, 1, 0); }
  [[nodiscard]] Vec3 right() const { return rotation() * Vec3(1, 0, 0); }

  void Translate(const Vec3& delta, Space space = Space::Self);
  // Turn by `degrees` about `axis`, given in the object's own axes (Self) or the world's.
  void Rotate(const Vec3& axis, float degrees, Space space = Space::Self);
  // Turn about the world line through `point` along `axis`.
  void RotateAround(const Vec3& point, const Vec3& axis, float degrees);

  [[nodiscard]] glm::mat4 localToWorld() const;
  [[nodiscard]] Vec3 TransformPoint(const Vec3& p) const;
  [[nodiscard]] Vec3 InverseTransformPoint(const Vec3& p) const;

  // When this transform or one of its parents last changed (or was given another parent), on
  // the world's clock (World::NextStamp): what is worked out from the world pose can be kept
  // while this stays at or below the time it was worked out.
  [[nodiscard]] uint64_t ChangedAt() const;
  // As ChangedAt, leaving out the topmost parent (the root, given back; this one if it has no
  // parent): what is worked out relative to the root stays true while the root alone moves.
  [[nodiscard]] uint64_t ChangedBelowRoot(const Transform*& root) const;
  void Touch();  // a change of pose or parent

 private:
  GameObject* owner_;
  uint64_t stamp_ = 0;  // set when the object is made
  // The world pose as last worked out, each with the stamp it was worked out at (0: none);
  // worked out again, by the same sums, once this or a parent has changed since.
  mutable glm::mat4 world_{1};
  // The local pose as a matrix, kept while this transform's own stamp stays the same: a child
  // of a turning ring then costs one product with its parent's matrix, not three.
  mutable glm::mat4 local_{1};
  mutable uint64_t localAt_ = 0;
  mutable Quat worldRotation_{1, 0, 0, 0};
  mutable Vec3 worldScale_{1, 1, 1};
  mutable uint64_t worldAt_ = 0, rotationAt_ = 0, scaleAt_ = 0;
  [[nodiscard]] bool Kept(uint64_t at) const { return at != 0 && ChangedAt() <= at; }
  [[nodiscard]] uint64_t Now() const;
  Vec3 localPosition_{0, 0, 0};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1, 1, 1};
};

}  // namespace Engine
