#pragma once
// A player program. It looks at the scene as a player would (where the plane is, where the
// walls of the rings ahead stand and how they turn) and plays only through the input layer:
// taps on the buttons it sees and drags on the touch zone, queued as pointer events. It never
// calls into a component.
//
// Skill runs from 0 (hopeless) to 1 (rarely dies): it sets the reaction delay, the aim error,
// how well turning rings are led and whether the plane's lag is allowed for.

#include <cstdint>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/AutopilotMeta.h"
#include "app/SceneLookup.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Random.h"

namespace Engine {
class GameObject;
class World;
}  // namespace Engine

namespace Korvanta {
class KRVGameController;
}

namespace Korvanta::App {

class Autopilot {
 public:
  Autopilot(Engine::World& world, float skill, uint64_t seed);

  // Looks at the scene and queues this frame's pointer events; call before each World::Step.
  void BeforeFrame();

  [[nodiscard]] float skill() const { return skill_; }
  // What it saw last: whether a run is in motion (the plane flies forward).
  [[nodiscard]] bool flying() const { return flying_; }
  [[nodiscard]] int taps() const { return taps_; }
  // The choices around the runs (offers, chests, store, advertisements) and what they brought.
  [[nodiscard]] MetaPilot& meta() { return meta_; }
  // The scene's game controller, as FindObjectOfType finds it (found once per scene load).
  [[nodiscard]] KRVGameController* controller();

  struct Tuning {
    float reactionDelay;  // seconds between seeing and acting
    float aimError;       // degrees: spread of the chosen point within an opening
    float fatigue;        // rings after which that spread has doubled (0: never tires)
    float jitter;         // degrees: hand tremor, per frame
    float lead;           // 0..1: how much of a ring's turn it anticipates
    float lagAllowance;   // 0..1: how much of the plane's own lag it allows for
    float fingerSense;    // 0..1: how much of the roll still to come it counts on
    float tapDelay;       // seconds it waits on a screen before tapping
  };
  [[nodiscard]] static Tuning TuningFor(float skill);

 private:
  struct RingView {
    const Engine::GameObject* object = nullptr;
    float z = 0;
    float turn = 0;                 // unwrapped angle of the ring, degrees
    float spin = 0;                 // observed turning speed, degrees per second
    size_t walls = 0;               // standing
    std::vector<float> wallAngles;  // world angles of its walls, degrees, in order (see Look)
    bool seen = false;
    size_t wallsFrom = 0;  // its walls in walls_, this frame
  };
  struct Snapshot {
    double time = 0;
    bool havePlane = false;
    float planeAngle = 0;  // degrees
    float planeZ = 0;
    float speed = 0;
    std::vector<RingView> ringsAhead;  // nearest first
  };

  Snapshot Look();
  void Fly(const Snapshot& seen);
  void Tap();
  bool TapFirstShown(const std::vector<std::string>& suffixes);
  void DragBy(float points);
  void Lift();

  Engine::World& world_;
  SceneLookup<KRVGameController> controller_;
  float skill_;
  Tuning tuning_;
  Engine::Random random_;
  std::deque<Snapshot> history_;
  struct WallSeen {
    const Engine::GameObject* ring;
    Engine::GameObject* wall;
  };
  // The ring seen last frame, if any.
  [[nodiscard]] const RingView* FindRing(const Engine::GameObject* ring) const;
  std::vector<RingView> rings_;  // by the address of their objects, as a map would keep them
  std::vector<RingView> nextRings_;
  std::vector<Engine::GameObject*> wallObjects_;
  std::vector<WallSeen> walls_;
  float lastPlaneZ_ = 0;
  double lastTime_ = 0;
  float speed_ = 0;
  bool flying_ = false;

  // The finger.
  bool down_ = false;
  Engine::Vec2 finger_{0, 0};  // points
  double screenSince_ = 0;     // when the shown buttons last changed, for the tap delay
  std::string screenKey_;
  int taps_ = 0;
  // Chests it has opened: a player does not tap an open chest again. Forgotten at a reload.
  std::set<std::string> opened_;
  int loadsSeen_ = -1;

  // The opening aimed at, kept while it stays the best, with its own aim error.
  const Engine::GameObject* aimRing_ = nullptr;
  float aimOpening_ = 0;  // its centre in the ring's own turn, degrees
  float aimOffset_ = 0;
  int ringsAimed_ = 0;  // in this run; concentration fades with it

  MetaPilot meta_;
};

}  // namespace Korvanta::App
