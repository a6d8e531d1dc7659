#pragma once
// A world's screen at a size of the test's choosing, and back at the size it had when the
// object goes, however the test ends.

#include "engine/ui/Screen.h"

struct ScreenSize {
  ScreenSize(Engine::World& world, int w, int h)
      : screen(Engine::Ui::Screen::Of(world)), width(screen.width()), height(screen.height()) {
    screen.SetSize(w, h);
  }
  ~ScreenSize() { screen.SetSize(width, height); }
  ScreenSize(const ScreenSize&) = delete;
  ScreenSize& operator=(const ScreenSize&) = delete;

  Engine::Ui::Screen& screen;
  int width, height;
};
