#include <gtest/gtest.h>

#include "engine/Rendering.h"
#include "engine/World.h"

using namespace Engine;

TEST(Renderer, MaterialIsTheRenderersOwnCopyOfWhateverIsSharedNow) {
  World w;
  auto shared = std::make_shared<Material>();
  shared->name = "Wall";
  auto* a = w.CreateObject("a")->AddComponent<MeshRenderer>();
  auto* b = w.CreateObject("b")->AddComponent<MeshRenderer>();
  a->sharedMaterial = b->sharedMaterial = shared;
  a->material().color = Color(1, 0, 0);
  a->material().mainTextureOffset = {0.5f, 0};  // the same copy, not a second one
  EXPECT_EQ(shared->color, Color::White());
  EXPECT_EQ(b->drawnMaterial(), shared.get());
  EXPECT_EQ(a->drawnMaterial()->color, Color(1, 0, 0));
  EXPECT_EQ(a->drawnMaterial()->mainTextureOffset.x, 0.5f);
  EXPECT_EQ(a->drawnMaterial()->name, "Wall (Instance)");
  // A new shared material set afterwards is copied in its turn, never edited in place.
  auto theme = std::make_shared<Material>();
  a->sharedMaterial = theme;
  a->material().color = Color(0, 1, 0);
  EXPECT_EQ(theme->color, Color::White());
  EXPECT_EQ(a->drawnMaterial()->color, Color(0, 1, 0));
}
