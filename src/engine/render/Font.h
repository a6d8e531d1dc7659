#pragma once
// The game's font (DejaVu Sans, regular and bold) as distance-field glyphs made on first use in
// the shared atlas: crisp at every size from a 540-pixel window to a 2400-pixel phone. Without
// the bold file, bold text is the regular glyphs drawn a little fatter.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/Atlas.h"

namespace Engine::Gfx {

class Font {
 public:
  explicit Font(Atlas& atlas);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // Loads a TrueType file; false (and one line on stderr) when it is missing or unreadable.
  bool LoadFile(const std::string& path, bool bold);
  bool LoadMemory(std::vector<uint8_t> data, bool bold);
  [[nodiscard]] bool loaded() const { return faces_[0] != nullptr; }
  [[nodiscard]] bool hasBold() const { return faces_[1] != nullptr; }

  // Metrics in units of the font size (a size-1 font has ascent - descent = 1), y up.
  struct Glyph {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // quad around the pen position, y up
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    float advance = 0;
    bool visible = false;
  };
  const Glyph& Get(uint32_t codepoint, bool bold);
  // The advance alone, as Get(codepoint, bold).advance, without making the glyph's field: text
  // that is only measured costs no rasterising.
  [[nodiscard]] float Advance(uint32_t codepoint, bool bold);
  [[nodiscard]] float Kerning(uint32_t a, uint32_t b, bool bold) const;
  [[nodiscard]] float ascent() const { return ascent_; }
  [[nodiscard]] float descent() const { return descent_; }  // negative
  [[nodiscard]] float lineHeight() const { return lineHeight_; }
  // Sizes given as the em square (as UI font sizes are) times this are sizes of this class.
  [[nodiscard]] float emToLineBox() const { return emToLineBox_; }
  // The distance-field threshold that draws the edge of this weight.
  [[nodiscard]] float Edge(bool bold) const { return bold && !hasBold() ? 0.43f : 0.5f; }
  [[nodiscard]] size_t GlyphCount() const { return glyphs_.size(); }

  // A glyph's distance field as made from the font, to be kept where making it is slow (the page
  // keeps the first screen's between starts). Fields are only reused by a font of the same
  // fingerprint, so they are the very texels it would make.
  struct Field {
    uint64_t key = 0;  // codepoint, and bit 32 for the bold face
    int w = 0, h = 0, xoff = 0, yoff = 0;
    std::vector<uint8_t> pixels;  // w * h
  };
  [[nodiscard]] std::vector<Field> Fields() const;  // every field made so far
  void Reuse(std::vector<Field> fields);            // used instead of making those glyphs again
  // Of the loaded font files and the field parameters; 0 before a font is loaded.
  [[nodiscard]] uint64_t Fingerprint() const;

  static constexpr float kBakePixels = 40;  // glyph height the fields are made at
  static constexpr int kPad = 6;            // texels of field around each glyph

 private:
  struct Face;
  Atlas& atlas_;
  std::unique_ptr<Face> faces_[2];
  [[nodiscard]] static uint64_t Key(uint32_t codepoint, bool bold) {
    return (static_cast<uint64_t>(bold ? 1 : 0) << 32) | codepoint;
  }
  std::unordered_map<uint64_t, Glyph> glyphs_;
  std::unordered_map<uint64_t, float> advances_;  // of glyphs measured but not yet made
  struct Made {
    uint64_t key;
    Atlas::Region region;
    int xoff, yoff;
  };
  std::vector<Made> made_;
  std::unordered_map<uint64_t, Field> reusable_;
  Glyph missing_;
  float ascent_ = 0.8f, descent_ = -0.2f, lineHeight_ = 1.15f, emToLineBox_ = 1.16f;
  mutable uint64_t fingerprint_ = 0;  // made on first use: it reads every byte of the fonts
};

// Decodes one UTF-8 code point at `i` and advances it; malformed bytes give U+FFFD.
uint32_t NextCodepoint(std::string_view s, size_t& i);

}  // namespace Engine::Gfx
