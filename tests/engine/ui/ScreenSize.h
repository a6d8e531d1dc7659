#pragma once
// The screen at a size of the test's choosing, and back at the tests' usual 360 x 640 when the
// object goes, however the test ends.

#include "engine/ui/Screen.h"

struct ScreenSize {
  ScreenSize(int w, int h) { Engine::Ui::Screen::SetSize(w, h); }
  ~ScreenSize() { Engine::Ui::Screen::SetSize(360, 640); }
  ScreenSize(const ScreenSize&) = delete;
  ScreenSize& operator=(const ScreenSize&) = delete;
};
