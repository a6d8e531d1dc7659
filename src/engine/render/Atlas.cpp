#include "engine/render/Atlas.h"

#include <algorithm>
#include <cstring>

namespace Engine::Gfx {

Atlas::Atlas(int size) : size_(size), pixels_(static_cast<size_t>(size * size), 0) {
  dirtyY0_ = 0;
  dirtyY1_ = size_;
  solid_ = Allocate(8, 8);
  std::vector<uint8_t> full(64, 255);
  Write(solid_, full.data(), 8);
}

Atlas::Region Atlas::Allocate(int w, int h) {
  constexpr int gap = 1;  // keeps neighbours out of the bilinear footprint
  if (w + gap > size_ || h + gap > size_) return {};
  if (shelfX_ + w + gap > size_) {
    shelfY_ += shelfH_;
    shelfX_ = 0;
    shelfH_ = 0;
  }
  if (shelfY_ + h + gap > size_) return {};
  Region r{shelfX_ + gap, shelfY_ + gap, w, h};
  shelfX_ += w + gap;
  shelfH_ = std::max(shelfH_, h + gap);
  return r;
}

void Atlas::Write(const Region& r, const uint8_t* src, int stride) {
  if (!r.valid()) return;
  for (int y = 0; y < r.h; ++y)
    std::memcpy(&pixels_[static_cast<size_t>(r.y + y) * size_ + r.x], src + static_cast<size_t>(y) * stride,
                static_cast<size_t>(r.w));
  if (dirtyY1_ <= dirtyY0_) {
    dirtyY0_ = r.y;
    dirtyY1_ = r.y + r.h;
  } else {
    dirtyY0_ = std::min(dirtyY0_, r.y);
    dirtyY1_ = std::max(dirtyY1_, r.y + r.h);
  }
}

bool Atlas::TakeDirty(int& y0, int& y1) {
  if (dirtyY1_ <= dirtyY0_) return false;
  y0 = dirtyY0_;
  y1 = dirtyY1_;
  dirtyY0_ = dirtyY1_ = 0;
  return true;
}

void Atlas::Uv(const Region& r, float& u0, float& v0, float& u1, float& v1) const {
  float s = 1.0f / static_cast<float>(size_);
  u0 = r.x * s;
  v0 = r.y * s;
  u1 = (r.x + r.w) * s;
  v1 = (r.y + r.h) * s;
}

}  // namespace Engine::Gfx
