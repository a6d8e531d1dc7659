#pragma once
// The first screen's glyphs kept in the page's localStorage between starts: making their
// distance fields is the largest part of drawing the first frame. What is kept is tied to the
// font's fingerprint, so a new build with other fonts makes its own.

#include "engine/render/Font.h"

namespace Engine::Web::WebGlyphStore {

// Gives the font the fields kept by an earlier start; nothing when there are none or they are of
// another font, or unreadable.
void Restore(Gfx::Font& font);
// Keeps the fields the font has made so far (a full or refused storage keeps nothing).
void Keep(const Gfx::Font& font);

// The stored form, apart from the storage so that it can be tested anywhere.
[[nodiscard]] std::vector<uint8_t> Encode(uint64_t fingerprint, const std::vector<Gfx::Font::Field>& fields);
// Empty unless the bytes are whole and of this fingerprint.
[[nodiscard]] std::vector<Gfx::Font::Field> Decode(uint64_t fingerprint, const std::vector<uint8_t>& bytes);

}  // namespace Engine::Web::WebGlyphStore
