#include "core/Event.h"

#include <gtest/gtest.h>

#include <string>

using Korvanta::Event;
using Korvanta::IntEvent;

namespace {
struct Listener {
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
  e.AddListener(nullptr, "adder", [&] {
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
  e.AddListener([&](int v) { sum += v; });
  e.AddListener([&](int v) { sum += 10 * v; });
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
  e.AddListener(&log, &tag, [&] {
    e.RemoveListener(&log, &tag);
    std::string big(64, 'x');  // enough work to touch freed memory if the callable were gone
    log += big.substr(0, 1);
  });
  e.Invoke();
  e.Invoke();
  EXPECT_EQ(log, "x");
  // Several listeners, the first clears the list: this raise still reaches all of them.
  int calls = 0;
  e.AddListener([&] {
    ++calls;
    e.RemoveAllListeners();
  });
  e.AddListener([&] { ++calls; });
  e.Invoke();
  e.Invoke();
  EXPECT_EQ(calls, 2);
}

TEST(Event, TaggedListenersAreRemovedByTargetAndTag) {
  Korvanta::EventOf<int, float> e;
  int a = 0, b = 0;
  const char tagA = 0, tagB = 0;
  e.AddListener(&a, &tagA, [&](int i, float f) { a += i * static_cast<int>(f); });
  e.AddListener(&a, &tagB, [&](int, float) { ++b; });
  e.Invoke(2, 3.0f);
  e.RemoveListener(&a, &tagA);
  e.Invoke(2, 3.0f);
  EXPECT_EQ(a, 6);
  EXPECT_EQ(b, 2);
  EXPECT_EQ(e.ListenerCount(), 1u);
}
