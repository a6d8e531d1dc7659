#include "engine/render/FrameDrawer.h"

namespace Engine::Gfx {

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
  builder_.Build(world, width, height);
  if (ready_) gl_.Draw(builder_.list(), builder_.textures(), builder_.atlas());
  if (builder_.frames() % 60 == 0)
    builder_.meshes().Sweep(builder_.frames(), [this](CachedMesh& m) { gl_.Release(m); });
}

}  // namespace Engine::Gfx
