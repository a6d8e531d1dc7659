#include "engine/render/FrameBuilder.h"

#include <chrono>
#include <cstdio>

#include "engine/render/Assets.h"
#include "engine/ui/Screen.h"

namespace Engine::Gfx {

FrameBuilder::FrameBuilder() : font_(atlas_), shapes_(atlas_), scene_(meshes_, textures_, font_) {}

bool FrameBuilder::LoadFonts() {
  std::string regular = FindAsset("fonts/DejaVuSans.ttf");
  if (regular.empty() || !font_.LoadFile(regular, false)) {
    std::fprintf(stderr, "renderer: DejaVuSans.ttf not found (set KRV_ASSETS to the assets folder); no text\n");
    return false;
  }
  if (std::string bold = FindAsset("fonts/DejaVuSans-Bold.ttf"); !bold.empty()) font_.LoadFile(bold, true);
  measure_ = std::make_shared<const Ui::Text::Measure>([this](const std::string& text, float fontSize, bool bold) {
    TextStyle style;
    style.size = fontSize * font_.emToLineBox();
    style.bold = bold;
    return MeasureText(font_, text, style);
  });
  return true;
}

void FrameBuilder::LendMeasure(World& world) const {
  if (measure_) Ui::Text::UseMeasure(world, measure_);
}

void FrameBuilder::Build(World& world, int width, int height) {
  auto start = std::chrono::steady_clock::now();
  ++frames_;
  LendMeasure(world);
  list_.Clear();
  scene_.Collect(world, width, height, list_);
  list_.sceneCalls = list_.calls.size();
  UiPainter painter(list_, font_, shapes_, textures_, meshes_, frames_, Ui::Screen::Of(world).scale());
  painter.PaintCanvases(world);
  if (overlay) overlay(painter, width, height);
  buildMs_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace Engine::Gfx
