#pragma once
// Signed distance fields of glyph outlines, for the font's atlas.

#include <cstdint>
#include <vector>

struct stbtt_fontinfo;

namespace Engine::Gfx {

struct GlyphField {
  int w = 0, h = 0, xoff = 0, yoff = 0;  // the glyph's pixel box grown by the padding
  std::vector<uint8_t> pixels;           // w * h, rows top down
};

// The field of one glyph at `scale` (font units to pixels): `onEdge` on the outline, `perPixel`
// more for each pixel inside and less outside, clamped to 0..255, with `pad` pixels around the
// glyph's box. Texel for texel what stb_truetype's own stbtt_GetGlyphSDF makes, many times
// faster: that one measures every pixel against every piece of the outline, while a field
// saturates a few pixels from the edge, so here a pixel only measures the pieces that can be
// nearer than that. Empty (w == 0) for a glyph without an outline, as a space.
[[nodiscard]] GlyphField MakeGlyphField(const stbtt_fontinfo& info, int glyph, float scale, int pad, uint8_t onEdge,
                                        float perPixel);

}  // namespace Engine::Gfx
