// The fingerprint a replay must reproduce: every part of the run's state it is made of changes
// it (a part left out would let a board accept a try that flew otherwise), and equal states give
// equal fingerprints.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "run/daily/DailyDate.h"
#include "run/daily/DailyFlight.h"
#include "run/daily/StateHash.h"

namespace {

using Korvanta::Daily::DailyDate;
using Korvanta::Daily::DailyFlight;
using Korvanta::Daily::StateHash;

struct RunState {
  Engine::World world;
  Engine::GameObject* rig = world.CreateObject("Rig");
  Engine::GameObject* plane = world.CreateObject("Plane", rig);
  DailyFlight flight{*DailyDate::Parse("2027-01-02"), 0};
  [[nodiscard]] uint64_t Hash() { return StateHash(&rig->transform(), &plane->transform(), &flight); }
};

TEST(StateHash, EachPartOfTheRunsStateChangesIt) {
  struct Case {
    std::string what;
    std::function<void(RunState&)> change;
  };
  const std::vector<Case> cases = {
      {"the rig moved forward", [](RunState& r) { r.rig->transform().SetPosition(Engine::Vec3(0, 0, 0.02f)); }},
      {"the rig rolled", [](RunState& r) { r.rig->transform().SetEulerAngles(Engine::Vec3(0, 0, 3)); }},
      {"the plane shifted", [](RunState& r) { r.plane->transform().SetLocalPosition(Engine::Vec3(0.001f, 0, 0)); }},
      {"a point scored", [](RunState& r) { r.flight.AddPoint(); }},
      {"a step taken", [](RunState& r) { (void)r.flight.TakeStepRoll(); }},
      {"a draw from the day's stream", [](RunState& r) { (void)r.flight.stream().Range(0, 9); }},
  };
  for (const auto& c : cases) {
    RunState base, changed;
    ASSERT_EQ(base.Hash(), changed.Hash()) << c.what << ": two equal runs";
    c.change(changed);
    EXPECT_NE(base.Hash(), changed.Hash()) << c.what;
  }
}

}  // namespace
