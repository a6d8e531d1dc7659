#pragma once
// A one-channel texture that glyphs and UI shapes are packed into as distance fields (128 on the
// edge, higher inside), so that everything the UI draws can share one texture and, mostly, one
// draw call. Shelves are filled left to right; the renderer uploads the rows that changed.

#include <cstdint>
#include <vector>

namespace Engine::Gfx {

class Atlas {
 public:
  explicit Atlas(int size = 1024);
  struct Region {
    int x = 0, y = 0, w = 0, h = 0;
    [[nodiscard]] bool valid() const { return w > 0 && h > 0; }
  };
  // A free rectangle of w x h texels, or an invalid region when the atlas is full.
  Region Allocate(int w, int h);
  void Write(const Region& r, const uint8_t* pixels, int stride);
  [[nodiscard]] int size() const { return size_; }
  [[nodiscard]] const uint8_t* pixels() const { return pixels_.data(); }
  // Rows changed since the last TakeDirty (y0 < y1), or false when nothing changed.
  bool TakeDirty(int& y0, int& y1);
  // A block of solid texels: plain rectangles sample its centre.
  [[nodiscard]] const Region& solid() const { return solid_; }
  void Uv(const Region& r, float& u0, float& v0, float& u1, float& v1) const;

 private:
  int size_;
  std::vector<uint8_t> pixels_;
  int shelfX_ = 0, shelfY_ = 0, shelfH_ = 0;
  int dirtyY0_ = 0, dirtyY1_ = 0;
  Region solid_;
};

}  // namespace Engine::Gfx
