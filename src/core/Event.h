#pragma once
// Listener lists with the engine's familiar semantics: listeners run in the order they were
// added, a removal takes away every registration of the same target and operation, and a
// listener that changes the list during a raise only affects later raises.

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace Korvanta {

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
  bool operator==(const ListenerKey& o) const {
    return target == o.target && std::memcmp(op, o.op, sizeof(op)) == 0;
  }
};

template <class... Args>
class EventOf {
 public:
  using Fn = std::function<void(Args...)>;

  template <class T>
  void AddListener(T* target, void (T::*method)(Args...)) {
    Add(ListenerKey::Of(target, method), [target, method](Args... a) { (target->*method)(a...); });
  }
  template <class T>
  void RemoveListener(T* target, void (T::*method)(Args...)) {
    Remove(ListenerKey::Of(target, method));
  }
  // A listener that is not a member operation: `tag` names the operation (any stable address),
  // so that it can be removed again with the same target and tag.
  void AddListener(const void* target, const void* tag, Fn fn) { Add(ListenerKey::Tagged(target, tag), std::move(fn)); }
  void RemoveListener(const void* target, const void* tag) { Remove(ListenerKey::Tagged(target, tag)); }
  // Anonymous listener that can only be removed by RemoveAllListeners.
  void AddListener(Fn fn) { Add(ListenerKey::Tagged(nullptr, nullptr), std::move(fn)); }

  void RemoveAllListeners() { entries_.clear(); }

  void Invoke(Args... args) {
    if (entries_.empty()) return;
    if (entries_.size() == 1) {
      auto fn = entries_.front().fn;  // keeps the callable alive if it removes itself
      (*fn)(args...);
      return;
    }
    std::vector<std::shared_ptr<Fn>> snapshot;
    snapshot.reserve(entries_.size());
    for (auto& e : entries_) snapshot.push_back(e.fn);
    for (auto& fn : snapshot) (*fn)(args...);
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
  struct Entry {
    ListenerKey key;
    std::shared_ptr<Fn> fn;
  };
  void Add(ListenerKey key, Fn fn) { entries_.push_back({key, std::make_shared<Fn>(std::move(fn))}); }
  void Remove(const ListenerKey& key) {
    std::erase_if(entries_, [&](const Entry& e) { return e.key == key; });
  }
  std::vector<Entry> entries_;
};

using Event = EventOf<>;
using IntEvent = EventOf<int>;
class StoreItem;
using StoreItemEvent = EventOf<StoreItem*>;

}  // namespace Korvanta
