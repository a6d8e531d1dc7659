#include "engine/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/GameObject.h"
#include "engine/World.h"

namespace Engine {

Transform* Transform::parent() const {
  auto* p = owner_->parent();
  return p ? &p->transform() : nullptr;
}

void Transform::Touch() { stamp_ = owner_->world().NextStamp(); }

uint64_t Transform::ChangedAt() const {
  uint64_t at = stamp_;
  for (auto* p = parent(); p; p = p->parent()) at = std::max(at, p->stamp_);
  return at;
}

uint64_t Transform::ChangedBelowRoot(const Transform*& root) const {
  uint64_t at = 0;
  const Transform* t = this;
  for (const Transform* p = parent(); p; p = p->parent()) {
    at = std::max(at, t->stamp_);
    t = p;
  }
  root = t;
  return at;
}

uint64_t Transform::Now() const { return owner_->world().NextStamp(); }

glm::mat4 Transform::localToWorld() const {
  if (Kept(worldAt_)) return world_;
  if (localAt_ == 0 || localAt_ != stamp_) {
    local_ = glm::translate(glm::mat4(1), localPosition_) * glm::mat4_cast(localRotation_) *
             glm::scale(glm::mat4(1), localScale_);
    localAt_ = stamp_;
  }
  if (auto* p = parent())
    world_ = p->localToWorld() * local_;
  else
    world_ = local_;
  worldAt_ = Now();
  return world_;
}

Vec3 Transform::position() const {
  if (auto* p = parent()) return p->TransformPoint(localPosition_);
  return localPosition_;
}

void Transform::SetPosition(const Vec3& world) {
  if (auto* p = parent())
    localPosition_ = p->InverseTransformPoint(world);
  else
    localPosition_ = world;
  Touch();
}

Quat Transform::rotation() const {
  auto* p = parent();
  if (!p) return localRotation_;
  if (Kept(rotationAt_)) return worldRotation_;
  worldRotation_ = glm::normalize(p->rotation() * localRotation_);
  rotationAt_ = Now();
  return worldRotation_;
}

void Transform::SetRotation(const Quat& world) {
  if (auto* p = parent())
    localRotation_ = glm::normalize(glm::inverse(p->rotation()) * world);
  else
    localRotation_ = glm::normalize(world);
  Touch();
}

Vec3 Transform::lossyScale() const {
  auto* p = parent();
  if (!p) return localScale_;
  if (Kept(scaleAt_)) return worldScale_;
  worldScale_ = p->lossyScale() * localScale_;
  scaleAt_ = Now();
  return worldScale_;
}

Vec3 Transform::TransformPoint(const Vec3& p) const { return Vec3(localToWorld() * glm::vec4(p, 1)); }

Vec3 Transform::InverseTransformPoint(const Vec3& p) const {
  return Vec3(glm::inverse(localToWorld()) * glm::vec4(p, 1));
}

void Transform::Translate(const Vec3& delta, Space space) {
  if (space == Space::Self)
    SetPosition(position() + rotation() * delta);
  else
    SetPosition(position() + delta);
}

void Transform::Rotate(const Vec3& axis, float degrees, Space space) {
  Quat turn = Math::AngleAxis(degrees, axis);
  if (space == Space::Self) {
    localRotation_ = glm::normalize(localRotation_ * turn);
    Touch();
  } else
    SetRotation(turn * rotation());
}

void Transform::RotateAround(const Vec3& point, const Vec3& axis, float degrees) {
  Quat turn = Math::AngleAxis(degrees, axis);
  SetPosition(point + turn * (position() - point));
  SetRotation(turn * rotation());
}

}  // namespace Engine
