#pragma once
// Components: the game's behaviour lives in subclasses placed on scene objects. The engine
// calls them at fixed moments: Awake when the object is first active, OnEnable/OnDisable with
// the active state, Start once before the first frame or physics step, then every physics step
// and every frame. Only components that opt in (the update mask) are visited per frame.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Event.h"
#include "core/Message.h"
#include "core/Routine.h"
#include "engine/ObjectPool.h"

namespace Engine {

class GameObject;
class Transform;
class World;
class Collider;

enum UpdateMask : uint8_t { kNoUpdate = 0, kUpdate = 1, kFixedUpdate = 2, kLateUpdate = 4 };

class Component;
using MessageInvoker = void (*)(Component*, const MessageArg&);
struct MessageEntry {
  MessageId id;
  MessageInvoker invoke;
};
using MessageTable = std::vector<MessageEntry>;

using RoutineId = uint64_t;

// A component owns the listeners it adds to events (see core/Event.h): they go when it does.
class Component : public ListenerOwner, public Pooled {
 public:
  virtual ~Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  [[nodiscard]] GameObject* gameObject() const { return gameObject_; }
  [[nodiscard]] Transform& transform() const;
  [[nodiscard]] World& world() const;
  [[nodiscard]] bool enabled() const { return enabled_; }
  void SetEnabled(bool value);
  [[nodiscard]] bool isActiveAndEnabled() const;
  [[nodiscard]] bool isDestroyed() const { return destroyed_; }

  template <class T>
  T* GetComponent() const;

  // Life cycle.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnCollisionEnter(Collider& /*other*/) {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}

  // The named messages this class answers; see KRV_MESSAGE below.
  [[nodiscard]] virtual const MessageTable* Messages() const { return nullptr; }

  // Routines run until they wait and are resumed between frames. Hiding or destroying this
  // component's object ends them.
  RoutineId StartRoutine(Routine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();
  // Timed calls in game time: once after `delay`, or first after `delay` and then every `rate`.
  void Invoke(std::function<void()> fn, float delay);
  void InvokeRepeating(std::function<void()> fn, float delay, float rate);
  // Cancels every timed call of this component, and tells whether any is waiting.
  void CancelInvoke();
  [[nodiscard]] bool IsInvoking() const;

  // A token that expires when the component is destroyed, for references that may outlive it.
  // Made at the first request: most components are never referred to that way.
  [[nodiscard]] std::weak_ptr<void> aliveToken() const {
    if (!alive_ && !tokenRetired_) alive_ = std::make_shared<int>(0);
    return alive_;
  }

 protected:
  explicit Component(uint8_t updateMask = kNoUpdate) : updateMask_(updateMask) {}

 private:
  friend class World;
  friend class GameObject;
  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool enableNotified_ = false;  // OnEnable was called and OnDisable not yet
  bool started_ = false;
  bool startQueued_ = false;
  bool destroyed_ = false;
  uint8_t updateMask_;
  // Routines of this component not yet over: tearing down a component that has none (most of
  // them) needs no look through the world's routines.
  uint32_t liveRoutines_ = 0;
  bool tokenRetired_ = false;  // expired with its tree: a token asked for now reads as expired
  mutable std::shared_ptr<int> alive_;
};

// A weak reference to a component or object that reads as null once it is destroyed.
template <class T>
class Weak {
 public:
  Weak() = default;
  Weak(T* p) : ptr_(p) {  // NOLINT: implicit on purpose, like a pointer
    if (p) token_ = p->aliveToken();
  }
  [[nodiscard]] T* get() const { return token_.expired() ? nullptr : ptr_; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  void reset() { *this = Weak(); }

 private:
  T* ptr_ = nullptr;
  std::weak_ptr<void> token_;
};

// Adapts a member operation to a named message: an operation without parameters ignores any
// argument; a numeric parameter takes a number; a GameObject* parameter takes an object.
template <class>
struct MessageTraits;
template <class C>
struct MessageTraits<void (C::*)()> {
  using Class = C;
  static constexpr int kind = 0;
};
template <class C, class A>
struct MessageTraits<void (C::*)(A)> {
  using Class = C;
  using Arg = A;
  static constexpr int kind = 1;
};

template <auto Method>
void InvokeMessage(Component* c, const MessageArg& arg) {
  using Traits = MessageTraits<decltype(Method)>;
  auto* self = static_cast<typename Traits::Class*>(c);
  if constexpr (Traits::kind == 0) {
    (self->*Method)();
  } else if constexpr (std::is_arithmetic_v<typename Traits::Arg>) {
    if (arg.kind == MessageArg::Kind::Number)
      (self->*Method)(static_cast<typename Traits::Arg>(arg.number));
    else if (arg.kind == MessageArg::Kind::None)
      (self->*Method)(typename Traits::Arg{});
  } else {
    if (arg.kind == MessageArg::Kind::Object)
      (self->*Method)(arg.object);
    else if (arg.kind == MessageArg::Kind::None)
      (self->*Method)(nullptr);
  }
}

}  // namespace Engine

// Entry of a class's message table: the message is named after the operation.
#define KRV_MESSAGE(Class, Name) \
  ::Engine::MessageEntry { ::Engine::MessageId::Of(#Name), &::Engine::InvokeMessage<&Class::Name> }
// Declares and defines the message table of a class inside its body.
#define KRV_MESSAGES(Class, ...)                            \
  const ::Engine::MessageTable* Messages() const override { \
    static const ::Engine::MessageTable table{__VA_ARGS__}; \
    return &table;                                          \
  }
