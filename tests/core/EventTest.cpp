#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/Event.h"

using Engine::Event;
using Engine::IntEvent;
using Engine::ListenerOwner;

namespace {
struct Listener : ListenerOwner {
  Listener(std::string* l, char i) : log(l), id(i) {}
  std::string* log;
  char id;
  void On() { log->push_back(id); }
  void Other() { log->push_back(static_cast<char>(id - 32)); }
};
}  // namespace

TEST(Event, RaisesInOrderAddedAndRemovesEveryMatchingRegistration) {
  std::string log;
  Listener a{&log, 'a'}, b{&log, 'b'};
  Event e;
  e.AddListener(&a, &Listener::On);
  e.AddListener(&b, &Listener::On);
  e.AddListener(&a, &Listener::On);
  e.AddListener(&a, &Listener::Other);
  e.Invoke();
  EXPECT_EQ(log, "abaA");
  e.RemoveListener(&a, &Listener::On);  // both registrations of a.On, not a.Other
  log.clear();
  e.Invoke();
  EXPECT_EQ(log, "bA");
  e.RemoveListener(&b, &Listener::Other);  // not there: nothing happens
  EXPECT_EQ(e.ListenerCount(), 2u);
}

TEST(Event, ChangesDuringARaiseOnlyAffectLaterRaises) {
  std::string log;
  Event e;
  Listener late{&log, 'l'};
  Listener victim{&log, 'v'};
  ListenerOwner adder;
  e.AddListener(&adder, "adder", [&] {
    log += '+';
    e.AddListener(&late, &Listener::On);
    e.RemoveListener(&victim, &Listener::On);
  });
  e.AddListener(&victim, &Listener::On);
  e.Invoke();
  EXPECT_EQ(log, "+v");  // the victim still runs, the newcomer does not
  log.clear();
  e.Invoke();
  EXPECT_EQ(log, "+l");
}

TEST(Event, IntEventPassesItsArgumentAndRemoveAllEmptiesIt) {
  IntEvent e;
  int sum = 0;
  e.AddUnownedListener([&](int v) { sum += v; });
  e.AddUnownedListener([&](int v) { sum += 10 * v; });
  e.Invoke(3);
  EXPECT_EQ(sum, 33);
  e.RemoveAllListeners();
  e.Invoke(3);
  EXPECT_EQ(sum, 33);
}

TEST(Event, AListenerMayRemoveItselfOrEveryoneWhileRunning) {
  // The only listener takes itself away mid-call: it must finish running on a live callable.
  Event e;
  std::string log;
  const char tag = 0;
  ListenerOwner owner;
  e.AddListener(&owner, &tag, [&] {
    e.RemoveListener(&owner, &tag);
    std::string big(64, 'x');  // enough work to touch freed memory if the callable were gone
    log += big.substr(0, 1);
  });
  e.Invoke();
  e.Invoke();
  EXPECT_EQ(log, "x");
  EXPECT_EQ(owner.ConnectedEvents(), 0u);  // nothing of the event is left with the owner
  // Several listeners, the first clears the list: this raise still reaches all of them.
  int calls = 0;
  e.AddUnownedListener([&] {
    ++calls;
    e.RemoveAllListeners();
  });
  e.AddUnownedListener([&] { ++calls; });
  e.Invoke();
  e.Invoke();
  EXPECT_EQ(calls, 2);
}

TEST(Event, TaggedListenersAreRemovedByTargetAndTag) {
  Engine::EventOf<int, float> e;
  int a = 0, b = 0;
  const char tagA = 0, tagB = 0;
  ListenerOwner owner;
  e.AddListener(&owner, &tagA, [&](int i, float f) { a += i * static_cast<int>(f); });
  e.AddListener(&owner, &tagB, [&](int, float) { ++b; });
  e.Invoke(2, 3.0f);
  e.RemoveListener(&owner, &tagA);
  e.Invoke(2, 3.0f);
  EXPECT_EQ(a, 6);
  EXPECT_EQ(b, 2);
  EXPECT_EQ(e.ListenerCount(), 1u);
}

// Every form of listener goes with its owner, wherever the event lives; others stay in order.
TEST(Event, AnOwnersListenersGoWhenItIsDestroyed) {
  std::string log;
  Event e;
  Listener before{&log, 'b'};
  const char tag = 0;
  {
    Listener gone{&log, 'g'};
    e.AddListener(&gone, &Listener::On);
    e.AddListener(&gone, &tag, [&gone] { gone.Other(); });
    e.AddListener(&gone, [&gone] { gone.On(); });
    e.AddListener(&before, &Listener::On);
    e.Invoke();
    EXPECT_EQ(log, "gGgb");
  }
  log.clear();
  e.Invoke();
  EXPECT_EQ(log, "b");
  EXPECT_EQ(e.ListenerCount(), 1u);
}

// An earlier listener destroys a later one's owner: the raise under way skips it, where an
// explicit removal (above) would not.
TEST(Event, AnOwnerDestroyedDuringARaiseIsNotCalled) {
  std::string log;
  Event e;
  Listener killer{&log, 'k'};
  auto victim = std::make_unique<Listener>(&log, 'v');
  e.AddListener(&killer, [&] {
    log += 'k';
    victim.reset();
  });
  e.AddListener(victim.get(), &Listener::On);
  e.Invoke();
  EXPECT_EQ(log, "k");
}

// An event that goes first leaves nothing behind in its listeners' owners.
TEST(Event, AnEventDestroyedFirstLeavesItsOwnersClean) {
  std::string log;
  Listener owner{&log, 'o'};
  Event kept;
  kept.AddListener(&owner, &Listener::On);
  {
    auto e = std::make_unique<Engine::EventOf<int>>();
    e->AddListener(&owner, [&](int) { log += 'x'; });
    EXPECT_EQ(owner.ConnectedEvents(), 2u);
  }
  EXPECT_EQ(owner.ConnectedEvents(), 1u);
  owner.DisconnectListeners();
  EXPECT_EQ(kept.ListenerCount(), 0u);
  EXPECT_EQ(owner.ConnectedEvents(), 0u);
}
