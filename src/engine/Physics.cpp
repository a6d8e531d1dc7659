#include "engine/Physics.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/GameObject.h"
#include "engine/World.h"

namespace Engine {

void Rigidbody::Awake() { world().physics().RegisterBody(this); }
void Rigidbody::OnDestroy() { world().physics().UnregisterBody(this); }

void Collider::Awake() { world().physics().Register(this); }
void Collider::OnDestroy() { world().physics().Unregister(this); }

Rigidbody* Collider::attachedRigidbody() const {
  World& w = world();
  // Giving an object another parent counts as a change of components (GameObject::SetParent).
  if (bodyAt_ != 0 && bodyAt_ >= w.componentsChangedAt()) return body_;
  body_ = nullptr;
  for (GameObject* g = gameObject(); g; g = g->parent())
    if (auto* b = g->GetComponent<Rigidbody>()) {
      body_ = b;
      break;
    }
  bodyAt_ = w.NextStamp();
  return body_;
}

void Physics::Register(Collider* c) {
  if (c->id_ == 0) c->id_ = nextId_++;
  c->slot_ = colliders_.size();
  colliders_.push_back(c);
  ++colliderCount_;
}

void Physics::Unregister(Collider* c) {
  if (c->slot_ >= colliders_.size() || colliders_[c->slot_] != c) return;
  colliders_[c->slot_] = nullptr;
  c->slot_ = SIZE_MAX;
  --colliderCount_;
  collidersGone_ = true;
}
void Physics::RegisterBody(Rigidbody* b) { bodies_.push_back(b); }
void Physics::UnregisterBody(Rigidbody* b) { std::erase(bodies_, b); }

namespace {

struct Shape : ColliderShape {
  Collider* c;
  Rigidbody* body;
};

bool SphereSphere(const Shape& a, const Shape& b) {
  Vec3 d = a.center - b.center;
  float r = a.radius + b.radius;
  return glm::dot(d, d) <= r * r;
}

bool SphereBox(const Shape& s, const Shape& box) {
  Vec3 local = glm::transpose(box.axes) * (s.center - box.center);
  Vec3 closest = glm::clamp(local, -box.half, box.half);
  Vec3 d = local - closest;
  return glm::dot(d, d) <= s.radius * s.radius;
}

bool BoxBox(const Shape& a, const Shape& b) {
  // Separating axis test over the 15 candidate axes.
  const glm::mat3& A = a.axes;
  const glm::mat3& B = b.axes;
  glm::mat3 R, AbsR;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      R[i][j] = glm::dot(A[i], B[j]);
      AbsR[i][j] = std::abs(R[i][j]) + 1e-6f;
    }
  Vec3 tw = b.center - a.center;
  Vec3 t(glm::dot(tw, A[0]), glm::dot(tw, A[1]), glm::dot(tw, A[2]));
  const Vec3& ea = a.half;
  const Vec3& eb = b.half;
  for (int i = 0; i < 3; ++i) {
    float ra = ea[i];
    float rb = eb[0] * AbsR[i][0] + eb[1] * AbsR[i][1] + eb[2] * AbsR[i][2];
    if (std::abs(t[i]) > ra + rb) return false;
  }
  for (int j = 0; j < 3; ++j) {
    float ra = ea[0] * AbsR[0][j] + ea[1] * AbsR[1][j] + ea[2] * AbsR[2][j];
    float rb = eb[j];
    if (std::abs(t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j]) > ra + rb) return false;
  }
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      int i1 = (i + 1) % 3, i2 = (i + 2) % 3, j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      float ra = ea[i1] * AbsR[i2][j] + ea[i2] * AbsR[i1][j];
      float rb = eb[j1] * AbsR[i][j2] + eb[j2] * AbsR[i][j1];
      if (std::abs(t[i2] * R[i1][j] - t[i1] * R[i2][j]) > ra + rb) return false;
    }
  return true;
}

bool ShapesOverlap(const Shape& a, const Shape& b) {
  if (!SphereSphere(a, b)) return false;  // bounding spheres first
  if (a.sphere && b.sphere) return true;
  if (a.sphere) return SphereBox(a, b);
  if (b.sphere) return SphereBox(b, a);
  return BoxBox(a, b);
}

uint64_t PairKey(uint32_t a, uint32_t b) {
  if (a > b) std::swap(a, b);
  return (static_cast<uint64_t>(a) << 32) | b;
}

void Report(Collider* self, Collider* other, bool trigger) {
  auto notify = [&](GameObject* g) {
    for (size_t i = 0; i < g->components().size(); ++i) {
      Component* comp = g->components()[i].get();
      if (comp->isDestroyed() || !comp->isActiveAndEnabled()) continue;
      if (trigger)
        comp->OnTriggerEnter(*other);
      else
        comp->OnCollisionEnter(*other);
    }
  };
  GameObject* g = self->gameObject();
  notify(g);
  if (auto* body = self->attachedRigidbody(); body && body->gameObject() != g) notify(body->gameObject());
}

}  // namespace

bool Physics::ShapeOf(Collider* c, ColliderShape& s, Rigidbody*& body) {
  // An object destroyed this frame stays until the frame ends, but touches nothing more.
  if (c->kind_ == Collider::Kind::Mesh) return false;  // mesh colliders take part in no contact
  if (!c->isActiveAndEnabled() || c->gameObject()->IsDestroyedInHierarchy()) return false;
  body = c->attachedRigidbody();
  Transform& t = c->transform();
  const bool sphere = c->kind_ == Collider::Kind::Sphere;
  const Vec3 size = sphere ? Vec3(0) : static_cast<BoxCollider*>(c)->size;
  const float radius = sphere ? static_cast<SphereCollider*>(c)->radius : 0.0f;
  // Compared bit for bit: -0 and 0 (or two NaNs) are not the same input here.
  // (memcpy rather than std::bit_cast, which the web's libc++ 14 lacks)
  auto bits = [](float v) {
    uint32_t b = 0;
    std::memcpy(&b, &v, sizeof b);
    return b;
  };
  auto same = [&](const Vec3& a, const Vec3& b) {
    return bits(a.x) == bits(b.x) && bits(a.y) == bits(b.y) && bits(a.z) == bits(b.z);
  };
  if (c->shapeAt_ != 0 && t.ChangedAt() <= c->shapeAt_ && same(c->shapeCenter_, c->center) &&
      same(c->shapeSize_, size) && bits(c->shapeRadius_) == bits(radius)) {
    s = c->shape_;
    return true;
  }
  Vec3 scale = glm::abs(t.lossyScale());
  Quat rot = t.rotation();
  s.center = t.TransformPoint(c->center);
  s.axes = glm::mat3_cast(rot);
  if (sphere) {
    s.sphere = true;
    s.radius = radius * std::max({scale.x, scale.y, scale.z});
    s.half = Vec3(s.radius);
  } else {
    s.sphere = false;
    s.half = glm::abs(size) * scale * 0.5f;
    s.radius = glm::length(s.half);
  }
  c->shape_ = s;
  c->shapeAt_ = c->world().NextStamp();
  c->shapeCenter_ = c->center;
  c->shapeSize_ = size;
  c->shapeRadius_ = radius;
  return true;
}

bool Physics::Overlap(const Collider& a, const Collider& b) {
  Shape sa, sb;
  sa.c = const_cast<Collider*>(&a);
  sb.c = const_cast<Collider*>(&b);
  if (!ShapeOf(sa.c, sa, sa.body) || !ShapeOf(sb.c, sb, sb.body)) return false;
  return ShapesOverlap(sa, sb);
}

void Physics::Step() {
  static thread_local std::vector<Shape> shapes;
  static thread_local std::vector<size_t> movers;
  shapes.clear();
  movers.clear();
  if (collidersGone_) {
    collidersGone_ = false;
    std::erase(colliders_, nullptr);
    for (size_t i = 0; i < colliders_.size(); ++i) colliders_[i]->slot_ = i;
  }
  for (auto* c : colliders_) {
    Shape s;
    s.c = c;
    if (ShapeOf(c, s, s.body)) {
      if (s.body) movers.push_back(shapes.size());
      shapes.push_back(s);
    }
  }
  next_.clear();
  std::vector<std::pair<Collider*, Collider*>> began;
  for (size_t mi : movers) {
    const Shape& m = shapes[mi];
    for (size_t j = 0; j < shapes.size(); ++j) {
      if (j == mi) continue;
      const Shape& o = shapes[j];
      if (o.body) {
        if (o.body == m.body || j < mi) continue;  // a body's own parts; each moving pair once
      }
      ++pairTests_;
      if (!ShapesOverlap(m, o)) continue;
      uint64_t key = PairKey(m.c->id_, o.c->id_);
      next_.insert(key);
      if (!touching_.count(key)) began.emplace_back(m.c, o.c);
    }
  }
  touching_.swap(next_);
  // Entry calls after detection, so that callbacks that add or hide objects cannot disturb it.
  std::vector<std::pair<Weak<Collider>, Weak<Collider>>> pending;
  pending.reserve(began.size());
  for (auto& [a, b] : began) pending.emplace_back(a, b);
  // Contacts first, then trigger entries: a trigger that hears of an entry in the step of a
  // crash can tell that the crash has already happened (no prize for the wall that ends a run).
  for (bool triggers : {false, true})
    for (auto& [wa, wb] : pending) {
      Collider* a = wa.get();
      Collider* b = wb.get();
      if (!a || !b || !a->isActiveAndEnabled() || !b->isActiveAndEnabled()) continue;
      bool trigger = a->isTrigger || b->isTrigger;
      if (trigger != triggers) continue;
      Report(a, b, trigger);
      // The first side's calls may have hidden the second: then it hears nothing.
      if (wa.get() && wb.get() && b->isActiveAndEnabled()) Report(b, a, trigger);
    }
}

}  // namespace Engine
