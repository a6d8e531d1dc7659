// The rings are fair: the plane's body fits through every opening the generator can make, with
// room to spare, and near misses happen when it passes close to a wall.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "content/game/GameTemplates.h"
#include "content/game/GameTuning.h"
#include "content/game/Themes.h"
#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "engine/World.h"
#include "run/GameTags.h"
#include "run/KRVSection.h"
#include "run/SectionSeries.h"

using namespace Engine;
namespace Content = Korvanta::Content;
namespace Tuning = Korvanta::Content::Tuning;

namespace {

struct Probe {
  GameObject* go;
  SphereCollider* sphere;
};

Probe MakeProbe(World& w, float radius) {
  World::BuildScope scope(w);
  auto* go = w.CreateObject("Probe");
  go->AddComponent<Rigidbody>();
  auto* s = go->AddComponent<SphereCollider>();
  s->radius = radius;
  return {go, s};
}

Vec3 At(float degrees) {
  float a = degrees * Math::Deg2Rad;
  return {Tuning::kFlightRadius * std::cos(a), Tuning::kFlightRadius * std::sin(a), 0};
}

// Does a sphere at this angle touch any active collider among the ring's objects with the tag?
bool Touches(GameObject* ring, const Probe& p, float degrees, const char* tag) {
  p.go->transform().SetPosition(At(degrees));
  std::vector<BoxCollider*> boxes;
  ring->GetComponentsInChildren<BoxCollider>(boxes);
  for (auto* b : boxes)
    if (b->gameObject()->CompareTag(tag) && Physics::Overlap(*p.sphere, *b)) return true;
  return false;
}

// Arcs of free angles (half-degree steps), as (start, width) in degrees.
std::vector<std::pair<float, float>> FreeArcs(GameObject* ring, const Probe& body) {
  constexpr float step = 0.5f;
  std::vector<bool> free;
  for (float a = 0; a < 360; a += step) free.push_back(!Touches(ring, body, a, Korvanta::Tags::Wall));
  std::vector<std::pair<float, float>> arcs;
  size_t n = free.size();
  size_t start = 0;
  while (start < n && free[start]) ++start;  // begin at a blocked angle so no arc is split
  if (start == n) return {{0, 360}};
  for (size_t i = 1; i <= n; ++i) {
    size_t k = (start + i) % n;
    if (!free[k]) continue;
    size_t len = 0;
    while (i <= n && free[(start + i) % n]) ++len, ++i;
    arcs.emplace_back(static_cast<float>(k) * step, static_cast<float>(len) * step);
  }
  return arcs;
}

}  // namespace

TEST(GameGeometry, EveryLayoutLeavesRoomForThePlaneAndNearMissesAtItsEdges) {
  World w;
  auto materials = Content::GameMaterials::Make();
  auto tmpl = Content::SectionTemplate(materials);
  Probe body = MakeProbe(w, Tuning::kBodyRadius);
  Probe nearMiss = MakeProbe(w, Tuning::kNearMissRadius);
  using Korvanta::SectionSeries;
  const std::vector<const std::vector<Korvanta::LayoutRow>*> all = {
      &SectionSeries::SimetricMultiHatchsections, &SectionSeries::simetricSmallHatch,
      &SectionSeries::SmallHatchSection,          &SectionSeries::toggledSections,
      &SectionSeries::toggleRotationSections,     &SectionSeries::twoWayRotationSections,
      &SectionSeries::pauseRotationSections};
  for (auto* table : all)
    for (auto [hatch, run] : *table) {
      auto* ring = w.Instantiate(tmpl);
      ring->GetComponent<Korvanta::KRVSection>()->SimetricMultiHatch(hatch, run, 0);
      auto arcs = FreeArcs(ring, body);
      EXPECT_EQ(static_cast<int>(arcs.size()), 12 / (hatch + run)) << hatch << "," << run;
      for (auto [start, width] : arcs) {
        // A two-wall opening spans 60 degrees; the body must have a wide band to fly through.
        EXPECT_GE(width, 30.0f) << hatch << "," << run << " at " << start;
        EXPECT_TRUE(Touches(ring, nearMiss, start + 1, Korvanta::Tags::Piece)) << "no near miss at the edge";
        EXPECT_FALSE(Touches(ring, nearMiss, start + width / 2, Korvanta::Tags::Piece))
            << "a wide opening should have a calm middle";
      }
      // The gem sits in an opening of every layout.
      auto* pickup = ring->Find("Pickup");
      ASSERT_NE(pickup, nullptr);
      Vec3 p = pickup->transform().position();
      float angle = std::atan2(p.y, p.x) * Math::Rad2Deg;
      EXPECT_FALSE(Touches(ring, body, angle, Korvanta::Tags::Wall)) << hatch << "," << run;
      w.Destroy(ring);
      w.Step(0);
    }
}

TEST(GameGeometry, NeighbouringWallsLeaveNoGap) {
  World w;
  auto materials = Content::GameMaterials::Make();
  auto* ring = w.Instantiate(Content::SectionTemplate(materials));
  Probe body = MakeProbe(w, Tuning::kBodyRadius);
  for (float a = 0; a < 360; a += 0.25f) ASSERT_TRUE(Touches(ring, body, a, Korvanta::Tags::Wall)) << a;
}

TEST(GameGeometry, WallsStandOutFromTheBackgroundInEveryTheme) {
  ASSERT_GE(Content::Themes().size(), 6u);
  for (const auto& t : Content::Themes()) EXPECT_GE(Content::ContrastRatio(t.obstacle, t.background), 3.0f);
}
