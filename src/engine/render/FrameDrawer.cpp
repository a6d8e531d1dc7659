#include "engine/render/FrameDrawer.h"

namespace Engine::Gfx {

FrameDrawer::FrameDrawer() { resolution_.SetFixed(1.0f); }

FrameDrawer::~FrameDrawer() {
  if (ready_) builder_.meshes().Sweep(INT64_MAX, [this](CachedMesh& m) { gl_.Release(m); });
}

bool FrameDrawer::Init() {
  if (!gl_.Init()) return false;
  builder_.LoadFonts();
  ready_ = true;
  return true;
}

void FrameDrawer::Draw(World& world, int width, int height) {
  if (width != lastWidth_ || height != lastHeight_) {
    // Another size costs another amount: what the last frames took says nothing about it.
    resolution_.Forget();
    lastWidth_ = width;
    lastHeight_ = height;
  }
  builder_.Build(world, width, height);
  drawnScale_ = resolution_.scale();
  if (ready_) gl_.Draw(builder_.list(), builder_.textures(), builder_.atlas(), drawnScale_, alwaysOffscreen_);
  if (builder_.frames() % 60 == 0)
    builder_.meshes().Sweep(builder_.frames(), [this](CachedMesh& m) { gl_.Release(m); });
}

}  // namespace Engine::Gfx
