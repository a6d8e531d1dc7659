#pragma once
// Listener lists with the engine's familiar semantics: listeners run in the order they were
// added, a removal takes away every registration of the same target and operation, and a
// listener that changes the list during a raise only affects later raises.
//
// Every listener the game adds has an owner (a component, a scene object, or a ListenerOwner
// member of a plain object), and the owner's destruction removes it, also from events of
// objects that survive a scene load (the ad service, the music). So nothing can call into a
// freed object, whatever the code that added the listener forgot. A listener whose owner goes
// away during a raise is skipped for the rest of that raise too. An event that goes first tells
// the owners, which then hold nothing of it.
//
// How to listen:
//   event.AddListener(this, &Self::Method);        // owned by this, removed by the same pair
//   event.AddListener(this, &kTag, [this] {...});  // owned by this, removed by this and &kTag
//   event.AddListener(this, [this] {...});         // owned by this, removed with this
// AddUnownedListener is for code that outlives the event for certain (a test's locals).

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

namespace Engine {

class ListenerOwner;

// The part of an event its listeners' owners know about.
class EventLink {
 public:
  EventLink(const EventLink&) = delete;
  EventLink& operator=(const EventLink&) = delete;

 protected:
  EventLink() = default;
  ~EventLink() = default;
  friend class ListenerOwner;
  // Removes every listener of `owner`, which is going away.
  virtual void DropOwner(const ListenerOwner* owner) = 0;
};

// Owns the listeners it adds to events: destroying it (or DisconnectListeners) removes them all.
// Components and scene objects are owners; a plain object can hold one as a member.
class ListenerOwner {
 public:
  ListenerOwner() = default;
  ListenerOwner(const ListenerOwner&) = delete;
  ListenerOwner& operator=(const ListenerOwner&) = delete;
  ~ListenerOwner() { DisconnectListeners(); }

  void DisconnectListeners() {
    // One at a time from the list itself: removing a listener may destroy another event, which
    // then takes itself out of this list.
    while (!events_.empty()) {
      EventLink* e = events_.back();
      events_.pop_back();
      e->DropOwner(this);
    }
  }
  [[nodiscard]] size_t ConnectedEvents() const { return events_.size(); }

 private:
  template <class...>
  friend class EventOf;
  void Track(EventLink* e) {
    if (std::find(events_.begin(), events_.end(), e) == events_.end()) events_.push_back(e);
  }
  void Forget(EventLink* e) { std::erase(events_, e); }
  std::vector<EventLink*> events_;  // each event with a listener of this owner, once
};

struct ListenerKey {
  const void* target = nullptr;
  unsigned char op[2 * sizeof(void*)] = {};

  template <class M>
  static ListenerKey Of(const void* target, M method) {
    static_assert(sizeof(M) <= sizeof(op), "member pointer too large");
    ListenerKey k;
    k.target = target;
    std::memcpy(k.op, &method, sizeof(M));
    return k;
  }
  static ListenerKey Tagged(const void* target, const void* tag) {
    ListenerKey k;
    k.target = target;
    std::memcpy(k.op, &tag, sizeof(tag));
    return k;
  }
  bool operator==(const ListenerKey& o) const { return target == o.target && std::memcmp(op, o.op, sizeof(op)) == 0; }
};

template <class... Args>
class EventOf final : public EventLink {
 public:
  using Fn = std::function<void(Args...)>;

  EventOf() = default;
  ~EventOf() {
    for (auto& e : entries_)
      if (e.owner) e.owner->Forget(this);
  }

  // A member operation of a component (or any ListenerOwner), owned by it.
  template <class T>
  void AddListener(T* target, void (T::*method)(Args...)) {
    static_assert(std::is_base_of_v<ListenerOwner, T>,
                  "a listener's target must own it (a component, a scene object or a ListenerOwner)");
    Add(ListenerKey::Of(target, method), target, [target, method](Args... a) { (target->*method)(a...); });
  }
  template <class T>
  void RemoveListener(T* target, void (T::*method)(Args...)) {
    Remove(ListenerKey::Of(target, method));
  }
  // A listener that is not a member operation, owned by `owner`: `tag` names the operation (any
  // stable address), so that it can be removed again with the same owner and tag.
  void AddListener(ListenerOwner* owner, const void* tag, Fn fn) {
    Add(ListenerKey::Tagged(owner, tag), owner, std::move(fn));
  }
  void RemoveListener(const ListenerOwner* owner, const void* tag) { Remove(ListenerKey::Tagged(owner, tag)); }
  // A listener owned by `owner` that only its destruction or RemoveAllListeners removes.
  void AddListener(ListenerOwner* owner, Fn fn) { Add(ListenerKey::Tagged(owner, &kAnonymous), owner, std::move(fn)); }
  // A listener nobody owns: only for code certain to outlive the event.
  void AddUnownedListener(Fn fn) { Add(ListenerKey::Tagged(nullptr, &kAnonymous), nullptr, std::move(fn)); }

  void RemoveAllListeners() {
    auto entries = std::move(entries_);
    entries_.clear();
    for (auto& e : entries)
      if (e.owner) e.owner->Forget(this);
  }

  void Invoke(Args... args) {
    if (entries_.empty()) return;
    if (entries_.size() == 1) {
      auto slot = entries_.front().slot;  // keeps the callable alive if it removes itself
      slot->fn(args...);
      return;
    }
    // The listeners as they are now; a few fit on the stack, saving an allocation per raise.
    const size_t n = entries_.size();
    if (n <= kOnStack) {
      std::shared_ptr<Slot> snapshot[kOnStack];
      for (size_t i = 0; i < n; ++i) snapshot[i] = entries_[i].slot;
      for (size_t i = 0; i < n; ++i)
        if (snapshot[i]->live) snapshot[i]->fn(args...);
      return;
    }
    std::vector<std::shared_ptr<Slot>> snapshot;
    snapshot.reserve(n);
    for (auto& e : entries_) snapshot.push_back(e.slot);
    for (auto& s : snapshot)
      if (s->live) s->fn(args...);
  }

  [[nodiscard]] size_t ListenerCount() const { return entries_.size(); }
  template <class T>
  [[nodiscard]] bool HasListener(T* target, void (T::*method)(Args...)) const {
    auto key = ListenerKey::Of(target, method);
    for (auto& e : entries_)
      if (e.key == key) return true;
    return false;
  }

 private:
  static constexpr char kAnonymous = 0;
  static constexpr size_t kOnStack = 8;
  struct Slot {
    Fn fn;
    bool live = true;  // false once the owner is gone: a raise under way skips it
  };
  struct Entry {
    ListenerKey key;
    ListenerOwner* owner;
    std::shared_ptr<Slot> slot;
  };
  void Add(ListenerKey key, ListenerOwner* owner, Fn fn) {
    entries_.push_back({key, owner, std::make_shared<Slot>(Slot{std::move(fn)})});
    if (owner) owner->Track(this);
  }
  void Remove(const ListenerKey& key) {
    ListenerOwner* owner = nullptr;
    std::vector<std::shared_ptr<Slot>> removed;  // freed once the list is consistent again
    for (auto& e : entries_)
      if (e.key == key) {
        owner = e.owner;
        removed.push_back(e.slot);
      }
    if (removed.empty()) return;
    std::erase_if(entries_, [&](const Entry& e) { return e.key == key; });
    if (owner && std::none_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.owner == owner; }))
      owner->Forget(this);
  }
  void DropOwner(const ListenerOwner* owner) override {
    // Freed once the list is consistent again, in the order they were found (the first goes
    // first: it is declared last); an owner mostly has one listener here, kept without a list.
    std::vector<std::shared_ptr<Slot>> more;
    std::shared_ptr<Slot> first;
    for (auto& e : entries_)
      if (e.owner == owner) {
        e.slot->live = false;
        (first ? more.emplace_back() : first) = e.slot;
      }
    std::erase_if(entries_, [&](const Entry& e) { return e.owner == owner; });
  }
  std::vector<Entry> entries_;
};

using Event = EventOf<>;
using IntEvent = EventOf<int>;

}  // namespace Engine

// The game's code knows its events by these names.
namespace Korvanta {
using Engine::Event;
using Engine::IntEvent;
}  // namespace Korvanta
