#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <tuple>

#include "content/store/Catalogue.h"
#include "content/store/PlaneModels.h"
#include "engine/GameObject.h"
#include "engine/Rendering.h"
#include "engine/World.h"

using namespace Korvanta;
using namespace Korvanta::Content;

TEST(StoreCatalogue, TenPlanesWhoseCardsAndItemsAgree) {
  auto cards = PlaneCards();
  auto items = CatalogueItems();
  ASSERT_EQ(cards.size(), 10u);
  ASSERT_EQ(items.size(), 10u);
  EXPECT_EQ(items[0].name, "0") << "the starting plane comes first";
  EXPECT_EQ(items[0].price, 0);
  int watchAd = 0, challenge = 0;
  std::set<std::string> titles;
  for (size_t i = 0; i < cards.size(); ++i) {
    SCOPED_TRACE(i);
    // A plane's name is its index as text, which is what lets the challenge checks below turn a
    // name back into a position.
    EXPECT_EQ(cards[i].itemName, std::to_string(i));
    EXPECT_EQ(items[i].name, cards[i].itemName);
    EXPECT_EQ(items[i].price, cards[i].price);
    EXPECT_EQ(items[i].watchAd, cards[i].watchAd);
    EXPECT_EQ(items[i].completeChallenge, cards[i].completeChallenge);
    // A challenge plane must have a text and any other plane must have none, so the flag and the
    // text cannot drift apart.
    EXPECT_EQ(cards[i].completeChallenge, !cards[i].challengeText.empty());
    // A plane is given away in one way at most, by advertisement or by challenge.
    EXPECT_FALSE(cards[i].watchAd && cards[i].completeChallenge);
    EXPECT_TRUE(cards[i].item3D);
    titles.insert(cards[i].title);
    watchAd += cards[i].watchAd;
    challenge += cards[i].completeChallenge;
    // A plane on sale has a price; one given away shows no buy button, so its price is unused.
    if (i > 0 && !cards[i].watchAd && !cards[i].completeChallenge) {
      EXPECT_GT(cards[i].price, 0);
    }
  }
  EXPECT_EQ(titles.size(), 10u);
  EXPECT_GE(watchAd, 1);
  ASSERT_GE(ScoreChallenges().size(), 1u);
  ASSERT_GE(LevelChallenges().size(), 1u);
  EXPECT_EQ(challenge, static_cast<int>(ScoreChallenges().size() + LevelChallenges().size()));
  // Every challenge names a plane of the catalogue that is marked as given by a challenge.
  for (auto& c : ScoreChallenges()) EXPECT_TRUE(items.at(std::stoul(c.storeItemName)).completeChallenge);
  // A name that is not a number or lies past the last plane throws here, which fails the test too.
  for (auto& c : LevelChallenges()) EXPECT_TRUE(items.at(std::stoul(c.storeItemName)).completeChallenge);
}

TEST(StoreCatalogue, EveryPlaneModelIsItsOwnAndFitsTheTunnel) {
  Engine::World world;
  std::set<std::tuple<size_t, int, int, int>> silhouettes;  // vertices, span, length, height
  std::set<std::tuple<float, float, float>> firstColours;
  for (int i = 0; i < kPlaneCount; ++i) {
    SCOPED_TRACE(i);
    auto* plane = world.Instantiate(PlaneModel(i));
    EXPECT_EQ(plane->name(), "Plane" + std::to_string(i) + "(Clone)");
    auto* filter = plane->GetComponent<Engine::MeshFilter>();
    ASSERT_NE(filter, nullptr);
    ASSERT_NE(plane->GetComponent<Engine::MeshRenderer>(), nullptr);
    const Engine::Mesh& mesh = *filter->mesh;
    ASSERT_FALSE(mesh.vertices.empty());
    EXPECT_EQ(mesh.colors.size(), mesh.vertices.size());
    EXPECT_EQ(mesh.normals.size(), mesh.vertices.size());
    EXPECT_EQ(mesh.triangles.size() % 3, 0u);
    // The bounds start inside out, so the first vertex replaces both corners whatever its
    // position.
    Engine::Vec3 lo(1e9f), hi(-1e9f);
    for (auto& v : mesh.vertices) {
      lo = glm::min(lo, v);
      hi = glm::max(hi, v);
    }
    EXPECT_LE(hi.x, kPlaneHalfSpan + 1e-4f);
    EXPECT_GE(lo.x, -kPlaneHalfSpan - 1e-4f);
    EXPECT_LE(hi.z, kPlaneHalfLength + 1e-4f);
    EXPECT_GE(lo.z, -kPlaneHalfLength - 1e-4f);
    // Height is checked as the larger distance from y 0, up or down, in one comparison.
    EXPECT_LE(std::max(hi.y, -lo.y), kPlaneHalfHeight + 1e-4f);
    EXPECT_GT(hi.z, 0.25f) << "the nose points towards +Z";
    EXPECT_GT(hi.x - lo.x, 0.5f) << "wings across X";
    // Sizes are rounded to hundredths, so 1.234 becomes 123 and float noise cannot make two equal
    // shapes look different.
    auto cm = [](float v) { return static_cast<int>(std::lround(v * 100)); };
    silhouettes.insert({mesh.vertices.size(), cm(hi.x - lo.x), cm(hi.z - lo.z), cm(hi.y - lo.y)});
    // The first vertex's colour stands for the whole model, with alpha left out.
    firstColours.insert({mesh.colors[0].r, mesh.colors[0].g, mesh.colors[0].b});
  }
  EXPECT_EQ(silhouettes.size(), 10u) << "distinct shapes";
  EXPECT_EQ(firstColours.size(), 10u) << "distinct colours";
}
