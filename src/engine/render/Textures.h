#pragma once
// The textures the game's materials and sprites name. There are no image files: every texture is
// drawn in code the first time it is asked for. Id 0 is plain white; an unknown name gets white
// too (and one line on stderr), so a typo shows as an untextured object instead of a crash.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Engine::Gfx {

using TextureId = int;
inline constexpr TextureId kWhiteTexture = 0;
inline constexpr TextureId kFontAtlas = 1;  // the glyph and UI-shape atlas (one channel, distance field)

struct TextureImage {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  bool repeat = false;  // wrap (scrolling) or clamp (sprites)
};

class TextureLibrary {
 public:
  TextureLibrary();
  // The id of a named texture; the same name always gives the same id.
  [[nodiscard]] TextureId Find(std::string_view name);
  [[nodiscard]] const TextureImage& Image(TextureId id) const { return images_[static_cast<size_t>(id)]; }
  [[nodiscard]] size_t Count() const { return images_.size(); }
  // The names that draw something other than white.
  static const std::vector<std::string>& KnownNames();
  // Draws one texture; false for an unknown name.
  static bool Generate(std::string_view name, TextureImage& out);

 private:
  std::vector<TextureImage> images_;
  std::unordered_map<std::string, TextureId> ids_;
};

}  // namespace Engine::Gfx
