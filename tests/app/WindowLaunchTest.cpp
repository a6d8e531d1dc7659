// The desktop launch: the first picture is the main menu, however the window's focus starts.

#include <gtest/gtest.h>

#include "app/Boot.h"
#include "app/Options.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/render/FrameLoop.h"
#include "engine/ui/UiTree.h"

// A desktop window may open without focus, or be paused (minimised, Escape) before its first
// frame: either way the picture is the main menu, not every screen of the scene as it was built.
TEST(WindowLaunch, TheWindowOpensOnTheMenuWhateverItsFocus) {
  struct Case {
    const char* name;
    bool focusFirst, loseFocus, regainFocus, pauseFirst;
    bool paused;
  } cases[] = {{"never focused, then told it has no focus", false, true, false, false, false},
               {"focused, then lost it", true, true, false, false, true},
               {"focused, lost and regained before a frame (X maps a window so)", true, true, true, false, false},
               {"paused before its first frame", false, false, false, true, true}};
  for (const Case& c : cases) {
    Korvanta::App::Options options;
    options.headless = true;
    auto game = Korvanta::App::Boot(options);
    Engine::World& w = *game->world;
    Engine::Gfx::FrameLoop loop(w, nullptr);
    if (c.focusFirst) loop.FocusChanged(true);
    if (c.loseFocus) loop.FocusChanged(false);
    if (c.regainFocus) loop.FocusChanged(true);
    if (c.pauseFirst) loop.SetPaused(true);
    for (int i = 0; i < 3; ++i) loop.UpdateAndDraw(10.0 + i / 60.0);
    EXPECT_EQ(loop.paused(), c.paused) << c.name;
    auto shown = [&](const char* path) {
      auto* go = Engine::Ui::FindByPath(w, path);
      return go && go->activeInHierarchy();
    };
    EXPECT_TRUE(shown("Canvas/MainMenu")) << c.name;
    EXPECT_FALSE(shown("ChestRoom/Panel")) << c.name;
    EXPECT_FALSE(shown("Store/Buttons")) << c.name;
    EXPECT_EQ(w.time().frameCount, c.paused ? 1 : 3) << c.name;
  }
}
