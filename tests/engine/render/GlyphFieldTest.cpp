// The quick distance-field maker against stb_truetype's own, texel for texel: the kept glyphs of
// the page (made by either) and every picture test rely on the two agreeing.
#include <gtest/gtest.h>
#include <stb/stb_truetype.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Assets.h"
#include "engine/render/GlyphField.h"

namespace {

using Engine::Gfx::GlyphField;
using Engine::Gfx::MakeGlyphField;

std::vector<unsigned char> ReadFile(const std::string& path) {
  std::vector<unsigned char> data;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!in) return data;
  unsigned char chunk[16384];
  size_t n = 0;
  while ((n = std::fread(chunk, 1, sizeof chunk, in.get())) > 0) data.insert(data.end(), chunk, chunk + n);
  return data;
}

TEST(GlyphFieldTest, MakesTheFieldsStbTruetypeMakes) {
  struct Case {
    const char* font;
    float pixels;  // glyph height
    int pad;
    unsigned char onEdge;
  };
  const Case cases[] = {
      {"fonts/DejaVuSans.ttf", 40, 6, 128},  // as the game bakes its glyphs
      {"fonts/DejaVuSans-Bold.ttf", 40, 6, 128},
      {"fonts/DejaVuSans.ttf", 13, 3, 180},  // small, and an edge off the middle
      {"fonts/DejaVuSans-Bold.ttf", 97, 10, 64},
  };
  // Printable ASCII, and letters the screens use beyond it.
  std::vector<int> codepoints;
  for (int c = 32; c < 127; ++c) codepoints.push_back(c);
  for (int c : {0x2026, 0x00D7, 0x00E9, 0x2013, 0x2019, 0xFFFD}) codepoints.push_back(c);

  for (const Case& c : cases) {
    std::vector<unsigned char> data = ReadFile(Engine::Gfx::FindAsset(c.font));
    ASSERT_FALSE(data.empty()) << c.font << " not found";
    stbtt_fontinfo info{};
    ASSERT_TRUE(stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0)));
    const float scale = stbtt_ScaleForPixelHeight(&info, c.pixels);
    const float perPixel = 128.0f / static_cast<float>(c.pad);
    for (int cp : codepoints) {
      int glyph = stbtt_FindGlyphIndex(&info, cp);
      int w = 0, h = 0, xoff = 0, yoff = 0;
      unsigned char* want = stbtt_GetGlyphSDF(&info, scale, glyph, c.pad, c.onEdge, perPixel, &w, &h, &xoff, &yoff);
      GlyphField got = MakeGlyphField(info, glyph, scale, c.pad, c.onEdge, perPixel);
      SCOPED_TRACE(std::string(c.font) + " at " + std::to_string(c.pixels) + " px, U+" + std::to_string(cp));
      if (!want) {
        EXPECT_EQ(got.w, 0);
        EXPECT_TRUE(got.pixels.empty());
        continue;
      }
      ASSERT_EQ(got.w, w);
      ASSERT_EQ(got.h, h);
      EXPECT_EQ(got.xoff, xoff);
      EXPECT_EQ(got.yoff, yoff);
      int differing = 0;
      for (int i = 0; i < w * h; ++i) differing += got.pixels[static_cast<size_t>(i)] != want[i];
      EXPECT_EQ(differing, 0) << "of " << w * h << " texels";
      stbtt_FreeSDF(want, nullptr);
    }
  }
}

}  // namespace
