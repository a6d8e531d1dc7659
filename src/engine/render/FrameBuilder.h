#pragma once
// The CPU half of drawing a frame, with no GL call: the 3D scene, the UI canvases and the frame
// loop's overlay, into one draw list. Kept apart from GL so that it can be tested and timed on
// a machine without a GPU.

#include <functional>
#include <memory>
#include <string>

#include "engine/World.h"
#include "engine/render/Atlas.h"
#include "engine/render/DrawList.h"
#include "engine/render/Font.h"
#include "engine/render/MeshCache.h"
#include "engine/render/SceneCollector.h"
#include "engine/render/Textures.h"
#include "engine/render/UiPainter.h"
#include "engine/render/UiShapes.h"
#include "engine/ui/Text.h"

namespace Engine::Gfx {

class FrameBuilder {
 public:
  FrameBuilder();
  FrameBuilder(const FrameBuilder&) = delete;
  FrameBuilder& operator=(const FrameBuilder&) = delete;

  // Loads the bundled fonts, with which the UI layout of every world this builder draws then
  // measures its text. False (text is then left out, with one line on stderr) when no font is
  // found.
  bool LoadFonts();
  // Fills the draw list for a frame of `width` x `height` pixels.
  void Build(World& world, int width, int height);
  // Lends the fonts' measure to `world`'s text layout (Build does too); it ends with this builder.
  void LendMeasure(World& world) const;
  // Painted over the canvases each frame (the pause screen).
  std::function<void(UiPainter&, int width, int height)> overlay;

  [[nodiscard]] DrawList& list() { return list_; }
  [[nodiscard]] TextureLibrary& textures() { return textures_; }
  [[nodiscard]] Atlas& atlas() { return atlas_; }
  [[nodiscard]] MeshCache& meshes() { return meshes_; }
  [[nodiscard]] Font& font() { return font_; }
  [[nodiscard]] double lastBuildMilliseconds() const { return buildMs_; }
  [[nodiscard]] int64_t frames() const { return frames_; }

 private:
  TextureLibrary textures_;
  Atlas atlas_;
  Font font_;
  UiShapes shapes_;
  MeshCache meshes_;
  SceneCollector scene_;
  DrawList list_;
  double buildMs_ = 0;
  int64_t frames_ = 0;
  std::shared_ptr<const Ui::Text::Measure> measure_;  // set once the fonts are loaded
};

}  // namespace Engine::Gfx
