#include "engine/GameObject.h"

#include <algorithm>

#include "engine/World.h"

namespace Engine {

GameObject::GameObject(World& world, std::string name)
    : world_(world),
      name_(std::move(name)),
      children_(PoolAllocator<GameObject*>(world.pool())),
      components_(PoolAllocator<std::unique_ptr<Component>>(world.pool())) {
  transform_.Touch();
}

GameObject::~GameObject() = default;

void GameObject::SetTag(std::string tag) {
  if (tag == tag_) return;
  std::string old = std::move(tag_);
  tag_ = std::move(tag);
  world_.TagChanged(this, old);
}

void GameObject::SetActive(bool value) {
  if (activeSelf_ == value) return;
  activeSelf_ = value;
  bool parentActive = parent_ ? parent_->activeInHierarchy_ : true;
  UpdateActiveInHierarchy(parentActive);
}

namespace {
void CollectChanged(GameObject* go, bool parentActive, std::vector<GameObject*>& changed);
}

void GameObject::UpdateActiveInHierarchy(bool parentActive) {
  // An object without children (most are) changes alone: no list to make.
  if (children_.empty()) {
    const bool now = parentActive && activeSelf_;
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    if (now)
      world_.OnActivated(this);
    else
      world_.OnDeactivated(this);
    return;
  }
  // Every flag of the subtree is set first, so that the callbacks see a consistent hierarchy.
  std::vector<GameObject*> changed;
  CollectChanged(this, parentActive, changed);
  for (auto* go : changed) {
    if (go->activeInHierarchy_)
      world_.OnActivated(go);
    else
      world_.OnDeactivated(go);
  }
}

namespace {
void CollectChanged(GameObject* go, bool parentActive, std::vector<GameObject*>& changed) {
  bool now = parentActive && go->activeSelf();
  if (now == go->activeInHierarchy()) return;
  go->SetActiveInHierarchyFlag(now);
  changed.push_back(go);
  for (auto* c : go->children()) CollectChanged(c, now, changed);
}
}  // namespace

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  // An object cannot go under itself or under one of its own children: refused, as a no-op.
  for (auto* p = newParent; p; p = p->parent_)
    if (p == this) return;
  Vec3 pos = transform_.position();
  Quat rot = transform_.rotation();
  Vec3 scale = transform_.lossyScale();
  auto& oldList = parent_ ? parent_->children_ : world_.roots_;
  oldList.erase(std::remove(oldList.begin(), oldList.end(), this), oldList.end());
  parent_ = newParent;
  (parent_ ? parent_->children_ : world_.roots_).push_back(this);
  transform_.Touch();
  world_.ComponentsChanged();  // what is found up the parents changes with them
  if (worldPositionStays) {
    transform_.SetPosition(pos);
    transform_.SetRotation(rot);
    if (parent_) {
      Vec3 ps = parent_->transform_.lossyScale();
      transform_.SetLocalScale(
          Vec3(ps.x ? scale.x / ps.x : scale.x, ps.y ? scale.y / ps.y : scale.y, ps.z ? scale.z / ps.z : scale.z));
    } else {
      transform_.SetLocalScale(scale);
    }
  }
  UpdateActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

GameObject* GameObject::Find(std::string_view path) const {
  const GameObject* cur = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const GameObject* next = nullptr;
    for (auto* c : cur->children_)
      if (!c->destroyed_ && c->name_ == part) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    cur = next;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return const_cast<GameObject*>(cur);
}

std::string GameObject::Path() const {
  if (!parent_) return name_;
  return parent_->Path() + "/" + name_;
}

ObjectPool& GameObject::Pool() const { return world_.pool(); }

void GameObject::Attach(std::unique_ptr<Component> c) {
  c->gameObject_ = this;
  Component* raw = c.get();
  // Room for a few at once: most objects get two to four, one after the other.
  if (components_.empty()) components_.reserve(4);
  components_.push_back(std::move(c));
  world_.ComponentsChanged();
  world_.OnComponentAdded(raw);
}

void GameObject::SendMessage(MessageId message, const MessageArg& arg) {
  // Index loop: a receiver may add components to this object.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (c->destroyed_) continue;
    if (auto* table = c->Messages())
      for (auto& e : *table)
        if (e.id == message) {
          e.invoke(c, arg);
          break;
        }
  }
}

bool GameObject::survivesLoads() const {
  for (auto* p = this; p; p = p->parent_)
    if (p->dontDestroyOnLoad_) return true;
  return false;
}

}  // namespace Engine
