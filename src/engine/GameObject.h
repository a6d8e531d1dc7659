#pragma once
// Scene objects: a name, one tag, an active flag of their own (active in the hierarchy only if
// every parent is), a parent, ordered children found by name, a transform and components.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "core/Message.h"
#include "core/Tags.h"
#include "engine/Component.h"
#include "engine/Transform.h"

namespace Engine {

class World;

namespace detail {
// The component as a T, or null. A dynamic_cast between the game's classes compares class names,
// letter by letter, for every class it passes on the way; the class of a component never
// changes, so the answer (and where the T begins) is worked out once per class and kept.
template <class T>
T* ComponentAs(Component* c) {
  if constexpr (std::is_same_v<T, Component>) {
    return c;
  } else {
    constexpr std::ptrdiff_t kNotA = PTRDIFF_MIN;
    // A few recent classes in a small table in front of the full one: a walk over the scene
    // meets the same dozen classes again and again.
    struct Slot {
      const std::type_info* type = nullptr;
      std::ptrdiff_t offset = kNotA;
    };
    thread_local std::array<Slot, 64> recent{};
    thread_local std::unordered_map<const std::type_info*, std::ptrdiff_t> known;
    const std::type_info* type = &typeid(*c);
    // The class records lie a few dozen bytes apart: a multiplicative hash spreads them over
    // the table, where their low address bits would share a few slots.
    Slot& slot = recent[(static_cast<uint64_t>(reinterpret_cast<std::uintptr_t>(type)) * 0x9E3779B97F4A7C15ull) >> 58];
    if (slot.type != type) {
      auto it = known.find(type);
      if (it == known.end()) {
        T* t = dynamic_cast<T*>(c);
        const std::ptrdiff_t offset = t ? reinterpret_cast<const char*>(t) - reinterpret_cast<const char*>(c) : kNotA;
        it = known.emplace(type, offset).first;
      }
      slot = {type, it->second};
    }
    return slot.offset == kNotA ? nullptr : reinterpret_cast<T*>(reinterpret_cast<char*>(c) + slot.offset);
  }
}
}  // namespace detail

// An object owns the listeners added in its name (the layout's wiring); they go when it does.
class GameObject : public ListenerOwner, public Pooled {
 public:
  GameObject(World& world, std::string name);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  [[nodiscard]] World& world() const { return world_; }
  [[nodiscard]] const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  [[nodiscard]] const std::string& tag() const { return tag_; }
  void SetTag(std::string tag);
  [[nodiscard]] bool CompareTag(std::string_view tag) const { return tag_ == tag; }

  [[nodiscard]] bool activeSelf() const { return activeSelf_; }
  [[nodiscard]] bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool value);
  [[nodiscard]] bool isDestroyed() const { return destroyed_; }
  // This object or one of its parents was destroyed; it goes when the frame ends.
  [[nodiscard]] bool IsDestroyedInHierarchy() const {
    for (auto* g = this; g; g = g->parent_)
      if (g->destroyed_) return true;
    return false;
  }

  [[nodiscard]] Transform& transform() { return transform_; }
  [[nodiscard]] const Transform& transform() const { return transform_; }
  [[nodiscard]] GameObject* parent() const { return parent_; }
  [[nodiscard]] const PoolVector<GameObject*>& children() const { return children_; }
  // Reparent; with worldPositionStays the world pose is kept, else the local one.
  void SetParent(GameObject* newParent, bool worldPositionStays = true);
  // The direct child with this name, or a path of child names separated by '/'.
  [[nodiscard]] GameObject* Find(std::string_view path) const;
  [[nodiscard]] std::string Path() const;  // names from the root, separated by '/'

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    // From the world's pool: a scene's components are made and freed by the thousand.
    T* raw = new (Pool()) T(std::forward<Args>(args)...);
    Attach(std::unique_ptr<Component>(raw));
    return raw;
  }
  template <class T>
  [[nodiscard]] T* GetComponent() const {
    for (auto& c : components_)
      if (!c->destroyed_)
        if (auto* t = detail::ComponentAs<T>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  [[nodiscard]] std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (!c->destroyed_)
        if (auto* t = detail::ComponentAs<T>(c.get())) out.push_back(t);
    return out;
  }
  // Depth first, this object first; inactive objects are skipped unless asked for.
  template <class T>
  [[nodiscard]] T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto* ch : children_)
      if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto& c : components_)
      if (!c->destroyed_)
        if (auto* t = detail::ComponentAs<T>(c.get())) out.push_back(t);
    for (auto* ch : children_) ch->GetComponentsInChildren<T>(out, includeInactive);
  }
  [[nodiscard]] const PoolVector<std::unique_ptr<Component>>& components() const { return components_; }

  // Calls the operation named `message` on every component of this object that has one.
  void SendMessage(MessageId message, const MessageArg& arg = {});
  void SendMessage(std::string_view message, const MessageArg& arg = {}) { SendMessage(MessageId::Of(message), arg); }

  // Made at the first request, as a component's.
  [[nodiscard]] std::weak_ptr<void> aliveToken() const {
    if (!alive_ && !tokenRetired_) alive_ = std::make_shared<int>(0);
    return alive_;
  }
  [[nodiscard]] bool survivesLoads() const;
  void SetActiveInHierarchyFlag(bool v) { activeInHierarchy_ = v; }  // engine use only

 private:
  friend class World;
  void Attach(std::unique_ptr<Component> c);
  [[nodiscard]] ObjectPool& Pool() const;
  void UpdateActiveInHierarchy(bool parentActive);

  World& world_;
  std::string name_;
  std::string tag_ = Tags::Untagged;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyed_ = false;
  bool dontDestroyOnLoad_ = false;
  bool freeing_ = false;       // being freed with its subtree, this moment
  bool tokenRetired_ = false;  // expired with its tree: a token asked for now reads as expired
  Transform transform_{this};
  GameObject* parent_ = nullptr;
  PoolVector<GameObject*> children_;  // owned by the world
  PoolVector<std::unique_ptr<Component>> components_;
  mutable std::shared_ptr<int> alive_;
};

template <class T>
T* Component::GetComponent() const {
  return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}

}  // namespace Engine
