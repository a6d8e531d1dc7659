#include "engine/Physics.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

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
  bodiesKept_ = false;
  if (c->id_ == 0) c->id_ = nextId_++;
  c->slot_ = colliders_.size();
  colliders_.push_back(c);
  ++colliderCount_;
}

void Physics::Unregister(Collider* c) {
  if (c->slot_ >= colliders_.size() || colliders_[c->slot_] != c) return;
  colliders_[c->slot_] = nullptr;
  bodiesKept_ = false;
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

// Compared bit for bit: -0 and 0 (or two NaNs) are not the same input here.
// (memcpy rather than std::bit_cast, which the web's libc++ 14 lacks)
uint32_t Bits(float v) {
  uint32_t b = 0;
  std::memcpy(&b, &v, sizeof b);
  return b;
}
bool SameBits(const Vec3& a, const Vec3& b) {
  return Bits(a.x) == Bits(b.x) && Bits(a.y) == Bits(b.y) && Bits(a.z) == Bits(b.z);
}

// The measures of its own that a collider's shape is worked out from.
void Measures(const Collider* c, Vec3& size, float& radius) {
  const bool sphere = c->kind() == Collider::Kind::Sphere;
  size = sphere ? Vec3(0) : static_cast<const BoxCollider*>(c)->size;
  radius = sphere ? static_cast<const SphereCollider*>(c)->radius : 0.0f;
}

float MaxAbs(const Vec3& v) { return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)}); }

// The slack of the reach test, relative to the coordinates: far above the rounding of the
// poses' sums (a few parts in ten million), so that a collider is left out only where its
// bounding sphere is certainly apart from every mover's, as the exact test would find.
constexpr float kReachSlack = 1e-4f;

// The room the movers leave around a root at `at`: a collider of that root whose reach is
// below it cannot touch any of them. Minus infinity where a position is not a number.
float Clearance(const std::vector<Shape>& moving, const Vec3& at) {
  float clearance = std::numeric_limits<float>::infinity();
  for (const Shape& m : moving) {
    const float slack = kReachSlack * (1 + MaxAbs(at) + MaxAbs(m.center) + m.radius);
    const float room = glm::length(m.center - at) - m.radius - slack;
    if (std::isnan(room)) return -std::numeric_limits<float>::infinity();
    clearance = std::min(clearance, room);
  }
  return clearance;
}

// Whether a collider whose centre stands at `center` about the root, in the root's own axes, has
// a bounding sphere apart from every mover's, with the slack of the reach test (the kept centre
// carried round by the root's turn now is the worked-out centre but for rounding).
bool Apart(const std::vector<Shape>& moving, const Transform& root, const Vec3& center, float radius, float reach) {
  const Vec3 at = root.localPosition();
  const Vec3 now = at + root.localRotation() * center;
  for (const Shape& m : moving) {
    const float slack = kReachSlack * (1 + MaxAbs(at) + MaxAbs(m.center) + m.radius + reach);
    const float gap = glm::length(m.center - now) - m.radius - radius - slack;
    if (!(gap > 0)) return false;  // touching, or not a number
  }
  return true;
}

}  // namespace

bool Physics::ShapeOf(Collider* c, ColliderShape& s, Rigidbody*& body) {
  // An object destroyed this frame stays until the frame ends, but touches nothing more.
  if (c->kind_ == Collider::Kind::Mesh) return false;  // mesh colliders take part in no contact
  if (!c->isActiveAndEnabled() || c->gameObject()->IsDestroyedInHierarchy()) return false;
  body = c->attachedRigidbody();
  Transform& t = c->transform();
  const bool sphere = c->kind_ == Collider::Kind::Sphere;
  Vec3 size;
  float radius = 0;
  Measures(c, size, radius);
  if (c->shapeAt_ != 0 && t.ChangedAt() <= c->shapeAt_ && SameBits(c->shapeCenter_, c->center) &&
      SameBits(c->shapeSize_, size) && Bits(c->shapeRadius_) == Bits(radius)) {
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
  const Transform* root = nullptr;
  (void)t.ChangedBelowRoot(root);
  c->shape_ = s;
  c->shapeAt_ = c->world().NextStamp();
  c->shapeCenter_ = c->center;
  c->shapeSize_ = size;
  c->shapeRadius_ = radius;
  c->reach_ = glm::length(s.center - root->localPosition()) + s.radius;
  c->reachRoot_ = root;
  c->reachRootScale_ = root->localScale();
  c->reachCenter_ = glm::inverse(root->localRotation()) * (s.center - root->localPosition());
  return true;
}

bool Physics::KeptReach(const Collider* c, const Transform*& root, float& reach) {
  if (c->shapeAt_ == 0) return false;
  const uint64_t below = c->transform().ChangedBelowRoot(root);
  if (below > c->shapeAt_ || root != c->reachRoot_ || !SameBits(root->localScale(), c->reachRootScale_)) return false;
  Vec3 size;
  float radius = 0;
  Measures(c, size, radius);
  if (!SameBits(c->shapeCenter_, c->center) || !SameBits(c->shapeSize_, size) || Bits(c->shapeRadius_) != Bits(radius))
    return false;
  reach = c->reach_;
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
  // Each collider's body, kept while no component was added or destroyed anywhere and no
  // object got another parent (as attachedRigidbody keeps it) and the list stands; meshes, which
  // touch nothing, are left out of it.
  if (!colliders_.empty()) {
    const uint64_t changedAt = colliders_.front()->world().componentsChangedAt();
    if (!bodiesKept_ || bodiesAt_ != changedAt || listed_ != colliders_.size()) {
      entries_.clear();
      for (Collider* c : colliders_)
        if (c->kind_ != Collider::Kind::Mesh) entries_.push_back({c, c->attachedRigidbody()});
      listed_ = colliders_.size();
      bodiesAt_ = changedAt;
      bodiesKept_ = true;
    }
  } else {
    entries_.clear();
  }
  // The bodies' colliders first: only pairs with one of them are tested, so their shapes tell
  // which of the rest need no shape this step.
  static thread_local std::vector<Shape> moving;
  moving.clear();
  for (const Entry& e : entries_) {
    if (!e.body) continue;
    Shape s;
    s.c = e.c;
    if (ShapeOf(s.c, s, s.body)) moving.push_back(s);
  }
  // Then every shape in the list's order, leaving out the colliders whose kept reach from their
  // root (a ring of the tunnel turning about its axis keeps it) is short of the movers: their
  // bounding spheres are apart, and no test is left out that could have found a contact.
  // Colliders of one root stand together in the list, so the movers' room is worked out once.
  size_t nextMoving = 0;
  const Transform* clearedRoot = nullptr;
  float clearance = 0;
  for (const Entry& e : entries_) {
    Collider* c = e.c;
    if (nextMoving < moving.size() && moving[nextMoving].c == c) {
      movers.push_back(shapes.size());
      shapes.push_back(moving[nextMoving++]);
      continue;
    }
    if (e.body) continue;  // a body's collider that touches nothing now
    // Hidden since it was made (a wall taken out for an opening): nothing to keep or test.
    if (c->shapeAt_ == 0 && !c->isActiveAndEnabled()) continue;
    const Transform* root = nullptr;
    float reach = 0;
    if (KeptReach(c, root, reach)) {
      if (root != clearedRoot) {
        clearedRoot = root;
        clearance = Clearance(moving, root->localPosition());
      }
      if (reach * (1 + kReachSlack) < clearance) continue;
      // Near the root, the kept centre carried round by the root's turn tells the same of
      // most of the ring's parts.
      if (Apart(moving, *root, c->reachCenter_, c->shape_.radius, reach)) continue;
    }
    Shape s;
    s.c = c;
    if (ShapeOf(c, s, s.body)) shapes.push_back(s);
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
