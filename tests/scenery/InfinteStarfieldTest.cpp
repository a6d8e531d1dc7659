#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "scenery/InfinteStarfield.h"

using namespace Engine;
using Korvanta::InfinteStarfield;

namespace {
struct Starfield : testing::Test {
  World world{3};
  GameObject* centre = nullptr;
  InfinteStarfield* stars = nullptr;
  ParticleSystem* display = nullptr;
  void SetUp() override {
    World::BuildScope scope(world);
    centre = world.CreateObject("Stars");
    // Placed away from the origin, so distances measured from the world origin instead of the
    // centre would fail the checks.
    centre->transform().SetPosition({5, -2, 100});
    display = centre->AddComponent<ParticleSystem>();
    stars = centre->AddComponent<InfinteStarfield>();
  }
  float Distance2(const Particle& p) const {
    const Vec3 d = p.position - centre->transform().position();
    return glm::dot(d, d);
  }
};
}  // namespace

TEST_F(Starfield, DefaultsGiveAHundredStarsInsideTheSphere) {
  world.Step(1.0f / 60);
  EXPECT_EQ(stars->tx, centre);
  EXPECT_EQ(stars->starDistanceSqr, 100);
  EXPECT_EQ(stars->starClipDistanceSqr, 1);
  ASSERT_EQ(stars->points.size(), 100u);
  ASSERT_EQ(display->particles.size(), 100u);
  for (size_t i = 0; i < 100; ++i) {
    EXPECT_LE(Distance2(stars->points[i]), 100.0f);
    EXPECT_EQ(display->particles[i].position, stars->points[i].position);
  }
}

TEST_F(Starfield, AJumpOfTheCentrePutsEveryStarOnTheNewSphere) {
  world.Step(1.0f / 60);
  // The jump of 25 exceeds the sphere's diameter of 20, so a star is now at least 25 - 10 = 15
  // from the centre and none can stay inside.
  centre->transform().SetPosition({5, -2, 125});
  world.Step(1.0f / 60);
  for (const Particle& p : stars->points) EXPECT_NEAR(std::sqrt(Distance2(p)), 10.0f, 1e-3f);
}

TEST_F(Starfield, StarsOnTheSphereStayAndStarsInsideTheClipSphereFade) {
  world.Step(1.0f / 60);
  const Vec3 c = centre->transform().position();
  // A reference to the component's own list, so these writes move the real stars before the next
  // frame.
  auto& p = stars->points;
  p[0].position = c + Vec3(10, 0, 0);    // exactly on the sphere
  p[1].position = c;                     // at the centre
  p[2].position = c + Vec3(0, 0.5f, 0);  // half-way into the clip sphere
  p[3].position = c + Vec3(0, 0, 3);     // outside the clip sphere: untouched
  world.Step(1.0f / 60);
  EXPECT_EQ(p[0].position, c + Vec3(10, 0, 0));
  EXPECT_EQ(p[1].color[3], 0);
  EXPECT_EQ(p[1].size, 0);
  // Distance 0.5 squared over the clip distance squared is 0.25, and 0.25 * 255 = 63.75 rounds to
  // 64.
  EXPECT_EQ(p[2].color[3], 64);  // alpha 0.25: fading follows the squared distance
  EXPECT_FLOAT_EQ(p[2].size, 0.25f);
  EXPECT_EQ(p[3].color[3], 255);
  EXPECT_EQ(p[3].size, 1);

  // A star keeps its last faded look after leaving the clip sphere, also once moved to the surface.
  p[2].position = c + Vec3(0, 0, 20);
  world.Step(1.0f / 60);
  EXPECT_NEAR(std::sqrt(Distance2(p[2])), 10.0f, 1e-3f);
  EXPECT_EQ(p[2].color[3], 64);
  EXPECT_FLOAT_EQ(p[2].size, 0.25f);
  EXPECT_EQ(display->particles[2].color[3], 64);
}

TEST_F(Starfield, NoStarsGiveAnEmptyParticleList) {
  stars->starsMax = 0;
  // Leftover particles show that the display list is replaced even when there is nothing to put in
  // it.
  display->particles.resize(3);
  world.Step(1.0f / 60);
  world.Step(1.0f / 60);
  // The flag tells an empty field that has been built from one that has not been built yet.
  EXPECT_TRUE(stars->hasPoints);
  EXPECT_TRUE(stars->points.empty());
  EXPECT_TRUE(display->particles.empty());
}
