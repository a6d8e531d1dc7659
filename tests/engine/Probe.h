#pragma once
// A component that writes one letter per engine call into a shared log, so a test can pin the
// order of calls with one string compare.

#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/World.h"

namespace EngineTest {

// A Awake, E OnEnable, S Start, f FixedUpdate, u Update, l LateUpdate, D OnDisable, X OnDestroy,
// T OnTriggerEnter, C OnCollisionEnter. With a name, each letter is followed by it.
// Declare the log before the World: destroying the world still calls OnDisable and OnDestroy.
struct Probe : Engine::Component {
  explicit Probe(uint8_t mask = Engine::kUpdate | Engine::kFixedUpdate) : Component(mask) {}
  std::string* log = nullptr;
  std::string name;
  int awakes = 0, enables = 0, disables = 0, starts = 0, fixedUpdates = 0, updates = 0, lateUpdates = 0, destroys = 0,
      triggers = 0, collisions = 0;
  void Note(char c) {
    if (log) *log += c + name;
  }
  void Awake() override { ++awakes, Note('A'); }
  void OnEnable() override { ++enables, Note('E'); }
  void Start() override { ++starts, Note('S'); }
  void FixedUpdate() override { ++fixedUpdates, Note('f'); }
  void Update() override { ++updates, Note('u'); }
  void LateUpdate() override { ++lateUpdates, Note('l'); }
  void OnDisable() override { ++disables, Note('D'); }
  void OnDestroy() override { ++destroys, Note('X'); }
  void OnTriggerEnter(Engine::Collider&) override { ++triggers, Note('T'); }
  void OnCollisionEnter(Engine::Collider&) override { ++collisions, Note('C'); }
};

// An object with one probe, built in a scope so the log and name are set before Awake.
inline Probe* MakeProbe(Engine::World& w, const std::string& name, std::string* log = nullptr,
                        Engine::GameObject* parent = nullptr, uint8_t mask = Engine::kUpdate | Engine::kFixedUpdate) {
  Engine::World::BuildScope scope(w);
  auto* p = w.CreateObject(name, parent)->AddComponent<Probe>(mask);
  p->log = log;
  p->name = name;
  return p;
}

}  // namespace EngineTest
