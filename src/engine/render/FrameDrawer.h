#pragma once
// Draws the world: the frame builder's draw list submitted with OpenGL ES. Made once a GL
// context is current (a window's, or an offscreen one for screenshots and tests).

#include <string>

#include "engine/World.h"
#include "engine/render/FrameBuilder.h"
#include "engine/render/GlRenderer.h"

namespace Engine::Gfx {

class FrameDrawer {
 public:
  FrameDrawer() = default;
  ~FrameDrawer();
  FrameDrawer(const FrameDrawer&) = delete;
  FrameDrawer& operator=(const FrameDrawer&) = delete;

  // Sends the shaders to the driver without waiting for them (GlRenderer::StartPrograms), so
  // that they compile while the caller builds the game; optional.
  void Prepare() { gl_.StartPrograms(); }
  // Builds the shaders and loads the fonts; false with the reason in error() when GL cannot
  // draw. A missing font is not fatal: the scene draws, texts are left out.
  bool Init();
  [[nodiscard]] const std::string& error() const { return gl_.error(); }
  // Draws one frame into the bound framebuffer of `width` x `height` pixels.
  void Draw(World& world, int width, int height);

  [[nodiscard]] FrameBuilder& builder() { return builder_; }
  [[nodiscard]] int drawCalls() const { return gl_.drawCalls(); }
  // Shader programs taken over from the platform (GlRenderer::SetPreparedPrograms).
  [[nodiscard]] int programsTaken() const { return gl_.programsTaken(); }
  [[nodiscard]] double buildMilliseconds() const { return builder_.lastBuildMilliseconds(); }

 private:
  FrameBuilder builder_;
  GlRenderer gl_;
  bool ready_ = false;
};

}  // namespace Engine::Gfx
