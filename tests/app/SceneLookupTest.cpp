#include <gtest/gtest.h>

#include "app/SceneLookup.h"
#include "engine/World.h"

using Engine::GameObject;
using Engine::World;
using Korvanta::App::SceneLookup;

namespace {
struct Controller : Engine::Component {
  int scene = 0;
};
}  // namespace

// The lookup stands in for FindObjectOfType<T>() at every frame: a pointer kept across a reload,
// a destruction or a hidden object would be a stale or wrong answer.
TEST(SceneLookup, AnswersAsASearchOfTheSceneWouldThroughReloadsHidingAndDestruction) {
  World world;
  int builds = 0;
  world.RegisterScene(
      "Game", [&builds](World& w) { w.CreateObject("Controller")->AddComponent<Controller>()->scene = ++builds; });
  world.RegisterScene("Empty", [](World& w) { w.CreateObject("Nothing"); });
  world.LoadSceneNow("Game");
  SceneLookup<Controller> lookup(world);
  auto agrees = [&] { return lookup.get() == world.FindObjectOfType<Controller>(); };

  ASSERT_TRUE(lookup.get());
  EXPECT_EQ(lookup.get()->scene, 1);

  world.LoadScene("Game");  // a Restart: the first controller is freed, a new one made
  world.Step(1.0f / 60);
  ASSERT_TRUE(lookup.get());
  EXPECT_EQ(lookup.get()->scene, 2);
  EXPECT_TRUE(agrees());

  GameObject* holder = lookup.get()->gameObject();
  holder->SetActive(false);
  EXPECT_EQ(lookup.get(), nullptr);
  EXPECT_TRUE(agrees());
  holder->SetActive(true);
  EXPECT_TRUE(lookup.get());
  EXPECT_TRUE(agrees());

  world.Destroy(holder);
  world.Step(1.0f / 60);
  EXPECT_EQ(lookup.get(), nullptr);
  EXPECT_TRUE(agrees());

  // A scene without one, then one made in it later.
  world.LoadScene("Empty");
  world.Step(1.0f / 60);
  EXPECT_EQ(lookup.get(), nullptr);
  world.CreateObject("Late")->AddComponent<Controller>()->scene = 99;
  ASSERT_TRUE(lookup.get());
  EXPECT_EQ(lookup.get()->scene, 99);
  EXPECT_TRUE(agrees());
}
