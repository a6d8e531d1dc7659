// Every sprite the game's scenes name is one the renderer can draw: a shape of its own, one the
// game registered, or a texture. A name it cannot find would draw as a plain rectangle.

#include <gtest/gtest.h>

#include <algorithm>

#include "app/Boot.h"
#include "app/Options.h"
#include "engine/World.h"
#include "engine/render/Atlas.h"
#include "engine/render/Textures.h"
#include "engine/render/UiShapes.h"
#include "engine/ui/Image.h"

// Boots each scene headless in turn and looks up the sprite name of each image found, first among
// the shapes, then among the texture names. The second test pins down what that lookup relies on:
// the game's icons resolve although the renderer does not list them, and an unknown name gives
// null.
TEST(SceneSprites, EverySpriteAScreenNamesDraws) {
  size_t named = 0;
  for (const char* scene : {"Game", "Demo", "StageSelect", "AdsTest"}) {
    Korvanta::App::Options options;
    options.headless = true;
    options.scene = scene;
    auto game = Korvanta::App::Boot(options);
    Engine::Gfx::Atlas atlas;
    Engine::Gfx::UiShapes shapes(atlas);
    const auto& textures = Engine::Gfx::TextureLibrary::KnownNames();
    for (auto* image : game->world->FindObjectsOfType<Engine::Ui::Image>(true)) {
      // An image with no sprite name has nothing to look up, so it is not counted either.
      if (image->sprite.empty()) continue;
      ++named;
      bool drawn =
          shapes.Find(image->sprite) || std::find(textures.begin(), textures.end(), image->sprite) != textures.end();
      EXPECT_TRUE(drawn) << scene << ": no shape or texture named \"" << image->sprite << "\"";
    }
  }
  // Keeps the loop from passing on nothing: the count runs over all four scenes, repeats included,
  // and must reach at least 11.
  EXPECT_GT(named, 10u);
}

TEST(SceneSprites, TheGameIconsAreTheGamesNotTheRenderers) {
  const auto& own = Engine::Gfx::UiShapes::Names();
  for (const char* icon : {"gem", "plane", "chest"})
    EXPECT_EQ(std::find(own.begin(), own.end(), icon), own.end()) << icon;
  Korvanta::App::Options options;
  options.headless = true;
  auto game = Korvanta::App::Boot(options);
  Engine::Gfx::Atlas atlas;
  Engine::Gfx::UiShapes shapes(atlas);
  for (const char* icon : {"gem", "plane", "chest"}) {
    const auto* shape = shapes.Find(icon);
    // Stops the test here on null, since the next line dereferences the shape.
    ASSERT_NE(shape, nullptr) << icon;
    EXPECT_TRUE(shape->region.valid()) << icon;
    // Compares addresses: a second lookup must return the same entry, not a new one.
    EXPECT_EQ(shapes.Find(icon), shape) << icon << " is drawn once";
  }
  EXPECT_EQ(shapes.Find("no such icon"), nullptr);
}
