// Glyphs kept by one start and given to the next: the second font draws exactly what it would
// have made, and kept bytes that are cut short, damaged or of other fonts are never used.

#include <gtest/gtest.h>

#include <cstring>
#include <tuple>

#include "engine/render/FrameBuilder.h"
#include "engine/web/WebGlyphStore.h"

namespace Engine {
namespace {

namespace Store = Web::WebGlyphStore;

const char* const kFirstScreen[] = {"Best 1234", "TAP TO PLAY", "\xE2\x98\x85 Gems"};

void Draw(Gfx::Font& font, bool bold) {
  Gfx::TextStyle style;
  style.size = 30;
  style.bold = bold;
  Gfx::TextBlock block;
  for (const char* text : kFirstScreen) Gfx::LayoutText(font, text, style, 0, 0, block);
}

TEST(GlyphStoreTest, KeptGlyphsDrawTheSameTexelsAsMadeOnes) {
  Gfx::FrameBuilder made, kept;
  ASSERT_TRUE(made.LoadFonts()) << "the bundled font was not found";
  ASSERT_TRUE(kept.LoadFonts());
  ASSERT_EQ(made.font().Fingerprint(), kept.font().Fingerprint());
  Draw(made.font(), false);
  Draw(made.font(), true);
  auto bytes = Store::Encode(made.font().Fingerprint(), made.font().Fields());
  auto fields = Store::Decode(kept.font().Fingerprint(), bytes);
  ASSERT_EQ(fields.size(), made.font().Fields().size());
  kept.font().Reuse(std::move(fields));
  Draw(kept.font(), false);
  Draw(kept.font(), true);
  EXPECT_EQ(kept.font().GlyphCount(), made.font().GlyphCount());
  const int n = made.atlas().size();
  EXPECT_EQ(0, std::memcmp(made.atlas().pixels(), kept.atlas().pixels(), static_cast<size_t>(n * n)));
  for (uint32_t cp : {uint32_t{'B'}, uint32_t{'P'}, uint32_t{'4'}, uint32_t{0x2605}})
    for (bool bold : {false, true}) {
      const auto &a = made.font().Get(cp, bold), &b = kept.font().Get(cp, bold);
      // Field by field: the bytes after `visible` are padding and may differ.
      const auto fields = [](const Gfx::Font::Glyph& g) {
        return std::tuple(g.x0, g.y0, g.x1, g.y1, g.u0, g.v0, g.u1, g.v1, g.advance, g.visible);
      };
      EXPECT_EQ(fields(a), fields(b)) << cp << (bold ? " bold" : "");
    }
}

TEST(GlyphStoreTest, DamagedOrForeignBytesAreNotUsed) {
  Gfx::FrameBuilder builder;
  ASSERT_TRUE(builder.LoadFonts()) << "the bundled font was not found";
  Draw(builder.font(), false);
  const uint64_t print = builder.font().Fingerprint();
  const auto good = Store::Encode(print, builder.font().Fields());
  ASSERT_FALSE(Store::Decode(print, good).empty());
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    uint64_t print;
  };
  auto cut = good;
  cut.resize(good.size() - 7);
  auto longer = good;
  longer.push_back(0);
  auto huge = good;
  huge[16 + 8] = 0xFF, huge[16 + 9] = 0x7F;  // the first field's width
  auto badMagic = good;
  badMagic[0] ^= 1;
  const Case cases[] = {
      {"cut short", cut, print},           {"trailing bytes", longer, print}, {"a width past the end", huge, print},
      {"another format", badMagic, print}, {"other fonts", good, print + 1},  {"nothing", {}, print}};
  for (const Case& c : cases) EXPECT_TRUE(Store::Decode(c.print, c.bytes).empty()) << c.what;
}

}  // namespace
}  // namespace Engine
