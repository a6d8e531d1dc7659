#include "engine/render/Font.h"

#include <stb/stb_truetype.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "engine/render/GlyphField.h"

namespace Engine::Gfx {

struct Font::Face {
  std::vector<uint8_t> data;
  stbtt_fontinfo info{};
  float bakeScale = 0;  // font units to bake pixels
  float unitScale = 0;  // font units to size-1 units
};

Font::Font(Atlas& atlas) : atlas_(atlas) {}
Font::~Font() = default;

// Read with <cstdio>: a std::ifstream would bring the iostreams and locales into the web module,
// 56 KB of code for this one read.
bool Font::LoadFile(const std::string& path, bool bold) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(path.c_str(), "rb"), &std::fclose);
  std::vector<uint8_t> data;
  bool ok = in != nullptr;
  if (ok) {
    uint8_t chunk[16384];
    size_t n = 0;
    while ((n = std::fread(chunk, 1, sizeof chunk, in.get())) > 0) data.insert(data.end(), chunk, chunk + n);
    ok = !std::ferror(in.get());
  }
  if (!ok) {
    std::fprintf(stderr, "renderer: cannot read the font %s\n", path.c_str());
    return false;
  }
  return LoadMemory(std::move(data), bold);
}

bool Font::LoadMemory(std::vector<uint8_t> data, bool bold) {
  auto face = std::make_unique<Face>();
  face->data = std::move(data);
  int offset = face->data.empty() ? -1 : stbtt_GetFontOffsetForIndex(face->data.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&face->info, face->data.data(), offset)) {
    std::fprintf(stderr, "renderer: the font data is not a TrueType font\n");
    return false;
  }
  int asc = 0, desc = 0, gap = 0;
  stbtt_GetFontVMetrics(&face->info, &asc, &desc, &gap);
  face->bakeScale = stbtt_ScaleForPixelHeight(&face->info, kBakePixels);
  face->unitScale = stbtt_ScaleForPixelHeight(&face->info, 1);
  if (!bold) {
    ascent_ = asc * face->unitScale;
    descent_ = desc * face->unitScale;
    lineHeight_ = (asc - desc + gap) * face->unitScale;
    emToLineBox_ = stbtt_ScaleForMappingEmToPixels(&face->info, 1) / face->unitScale;
  }
  faces_[bold ? 1 : 0] = std::move(face);
  fingerprint_ = 0;
  return true;
}

const Font::Glyph& Font::Get(uint32_t cp, bool bold) {
  bool useBold = bold && hasBold();
  uint64_t key = Key(cp, useBold);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
  Face* face = faces_[useBold ? 1 : 0].get();
  if (!face) return missing_;
  int index = stbtt_FindGlyphIndex(&face->info, static_cast<int>(cp));
  if (index == 0 && cp != '?') {
    const Glyph& q = Get('?', bold);
    return glyphs_[key] = q;
  }
  Glyph g;
  int adv = 0, lsb = 0;
  stbtt_GetGlyphHMetrics(&face->info, index, &adv, &lsb);
  g.advance = adv * face->unitScale;
  int w = 0, h = 0, xoff = 0, yoff = 0;
  const uint8_t* sdf = nullptr;
  GlyphField made;
  if (auto kept = reusable_.find(key); kept != reusable_.end()) {
    const Field& f = kept->second;
    w = f.w, h = f.h, xoff = f.xoff, yoff = f.yoff;
    sdf = f.pixels.data();
  } else {
    made = MakeGlyphField(face->info, index, face->bakeScale, kPad, 128, 128.0f / kPad);
    w = made.w, h = made.h, xoff = made.xoff, yoff = made.yoff;
    if (w > 0) sdf = made.pixels.data();
  }
  if (sdf) {
    Atlas::Region r = atlas_.Allocate(w, h);
    if (r.valid()) {
      atlas_.Write(r, sdf, w);
      made_.push_back({key, r, xoff, yoff});
      atlas_.Uv(r, g.u0, g.v0, g.u1, g.v1);
      float k = 1.0f / kBakePixels;
      g.x0 = xoff * k;
      g.x1 = (xoff + w) * k;
      g.y1 = -yoff * k;  // stb's y points down
      g.y0 = -(yoff + h) * k;
      g.visible = true;
    } else {
      static bool told = false;
      if (!told) std::fprintf(stderr, "renderer: the glyph atlas is full; some letters are left out\n");
      told = true;
    }
  }
  reusable_.erase(key);
  return glyphs_[key] = g;
}

std::vector<Font::Field> Font::Fields() const {
  std::vector<Field> out;
  out.reserve(made_.size());
  const int size = atlas_.size();
  for (const Made& m : made_) {
    Field f{m.key, m.region.w, m.region.h, m.xoff, m.yoff, {}};
    f.pixels.resize(static_cast<size_t>(f.w) * f.h);
    for (int y = 0; y < f.h; ++y)
      std::memcpy(&f.pixels[static_cast<size_t>(y) * f.w],
                  atlas_.pixels() + static_cast<size_t>(m.region.y + y) * size + m.region.x, static_cast<size_t>(f.w));
    out.push_back(std::move(f));
  }
  return out;
}

void Font::Reuse(std::vector<Field> fields) {
  for (Field& f : fields) {
    // A field that does not hold its own size is left out: that glyph is made again.
    if (f.w <= 0 || f.h <= 0 || f.pixels.size() != static_cast<size_t>(f.w) * static_cast<size_t>(f.h)) continue;
    if (glyphs_.count(f.key)) continue;
    reusable_[f.key] = std::move(f);
  }
}

uint64_t Font::Fingerprint() const {
  if (!loaded()) return 0;
  if (fingerprint_) return fingerprint_;
  uint64_t h = 1469598103934665603ull;  // FNV-1a
  auto mix = [&h](const uint8_t* p, size_t n) {
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  };
  const float bake[] = {kBakePixels, static_cast<float>(kPad)};
  mix(reinterpret_cast<const uint8_t*>(bake), sizeof bake);
  for (const auto& face : faces_) {
    const uint64_t n = face ? face->data.size() : 0;
    mix(reinterpret_cast<const uint8_t*>(&n), sizeof n);
    if (face) mix(face->data.data(), face->data.size());
  }
  return fingerprint_ = h;
}

float Font::Advance(uint32_t cp, bool bold) {
  bool useBold = bold && hasBold();
  uint64_t key = Key(cp, useBold);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second.advance;
  if (auto it = advances_.find(key); it != advances_.end()) return it->second;
  Face* face = faces_[useBold ? 1 : 0].get();
  if (!face) return missing_.advance;
  int index = stbtt_FindGlyphIndex(&face->info, static_cast<int>(cp));
  if (index == 0 && cp != '?') return advances_[key] = Advance('?', bold);
  int adv = 0, lsb = 0;
  stbtt_GetGlyphHMetrics(&face->info, index, &adv, &lsb);
  return advances_[key] = adv * face->unitScale;
}

float Font::Kerning(uint32_t a, uint32_t b, bool bold) const {
  const Face* face = faces_[bold && hasBold() ? 1 : 0].get();
  if (!face) return 0;
  return stbtt_GetCodepointKernAdvance(&face->info, static_cast<int>(a), static_cast<int>(b)) * face->unitScale;
}

uint32_t NextCodepoint(std::string_view s, size_t& i) {
  auto byte = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
  uint8_t c = byte(i++);
  if (c < 0x80) return c;
  int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
  if (extra < 0) return 0xFFFD;
  uint32_t cp = c & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    if (i >= s.size() || (byte(i) & 0xC0) != 0x80) return 0xFFFD;
    cp = (cp << 6) | (byte(i++) & 0x3F);
  }
  return cp;
}

}  // namespace Engine::Gfx
