#include "engine/web/WebGlyphStore.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

#include <cstring>

namespace Engine::Web::WebGlyphStore {

namespace {

constexpr uint32_t kMagic = 0x4B474631;  // "KGF1"

template <typename T>
void Put(std::vector<uint8_t>& out, T v) {
  const auto* p = reinterpret_cast<const uint8_t*>(&v);
  out.insert(out.end(), p, p + sizeof v);
}

template <typename T>
bool Take(const std::vector<uint8_t>& in, size_t& at, T& v) {
  if (in.size() - at < sizeof v) return false;
  std::memcpy(&v, in.data() + at, sizeof v);
  at += sizeof v;
  return true;
}

}  // namespace

std::vector<uint8_t> Encode(uint64_t fingerprint, const std::vector<Gfx::Font::Field>& fields) {
  std::vector<uint8_t> out;
  Put(out, kMagic);
  Put(out, fingerprint);
  Put(out, static_cast<uint32_t>(fields.size()));
  for (const auto& f : fields) {
    Put(out, f.key);
    for (int v : {f.w, f.h, f.xoff, f.yoff}) Put(out, static_cast<int16_t>(v));
    out.insert(out.end(), f.pixels.begin(), f.pixels.end());
  }
  return out;
}

std::vector<Gfx::Font::Field> Decode(uint64_t fingerprint, const std::vector<uint8_t>& in) {
  size_t at = 0;
  uint32_t magic = 0, count = 0;
  uint64_t print = 0;
  if (!Take(in, at, magic) || magic != kMagic || !Take(in, at, print) || print != fingerprint || !Take(in, at, count))
    return {};
  std::vector<Gfx::Font::Field> fields;
  for (uint32_t i = 0; i < count; ++i) {
    Gfx::Font::Field f;
    int16_t v[4] = {};
    if (!Take(in, at, f.key)) return {};
    for (auto& x : v)
      if (!Take(in, at, x)) return {};
    f.w = v[0], f.h = v[1], f.xoff = v[2], f.yoff = v[3];
    if (f.w <= 0 || f.h <= 0) return {};
    const size_t n = static_cast<size_t>(f.w) * static_cast<size_t>(f.h);
    if (in.size() - at < n) return {};
    f.pixels.assign(in.begin() + static_cast<long>(at), in.begin() + static_cast<long>(at + n));
    at += n;
    fields.push_back(std::move(f));
  }
  return at == in.size() ? fields : std::vector<Gfx::Font::Field>{};
}

#ifdef __EMSCRIPTEN__

namespace {

// Bytes are kept as a string of the character codes 0 to 255. The settings keep their keys under
// "korvanta." and never read this one.
// clang-format off
EM_JS(int, krv_glyphs_length, (), {
  try {
    var text = window.localStorage.getItem('korvanta-glyphs');
    Module.krvGlyphs = text;
    return text == null ? 0 : text.length;
  } catch (e) {
    return 0;
  }
});
EM_JS(void, krv_glyphs_read, (uint8_t* out, int n), {
  var text = Module.krvGlyphs;
  Module.krvGlyphs = null;
  for (var i = 0; i < n; ++i) HEAPU8[out + i] = text.charCodeAt(i);
});
EM_JS(void, krv_glyphs_write, (const uint8_t* bytes, int n), {
  var parts = [];
  for (var i = 0; i < n; i += 8192)
    parts.push(String.fromCharCode.apply(null, HEAPU8.subarray(bytes + i, bytes + Math.min(n, i + 8192))));
  try {
    window.localStorage.setItem('korvanta-glyphs', parts.join(""));
  } catch (e) {
    try { window.localStorage.removeItem('korvanta-glyphs'); } catch (e2) {}
  }
});
// clang-format on

}  // namespace

void Restore(Gfx::Font& font) {
  const int n = krv_glyphs_length();
  if (n <= 0) return;
  std::vector<uint8_t> bytes(static_cast<size_t>(n));
  krv_glyphs_read(bytes.data(), n);
  font.Reuse(Decode(font.Fingerprint(), bytes));
}

void Keep(const Gfx::Font& font) {
  if (!font.loaded()) return;
  std::vector<uint8_t> bytes = Encode(font.Fingerprint(), font.Fields());
  krv_glyphs_write(bytes.data(), static_cast<int>(bytes.size()));
}

#endif

}  // namespace Engine::Web::WebGlyphStore
