#include "engine/render/Textures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

namespace Engine::Gfx {

namespace {

uint8_t Byte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// Fills a square texture from a function of the texel centre in 0..1, giving (grey, alpha).
TextureImage Square(int size, bool repeat, const std::function<std::pair<float, float>(float, float)>& f) {
  TextureImage img;
  img.width = img.height = size;
  img.repeat = repeat;
  img.rgba.resize(static_cast<size_t>(size) * size * 4);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      auto [g, a] = f((x + 0.5f) / size, (y + 0.5f) / size);
      uint8_t* p = &img.rgba[(static_cast<size_t>(y) * size + x) * 4];
      p[0] = p[1] = p[2] = Byte(g);
      p[3] = Byte(a);
    }
  return img;
}

float Smooth(float e0, float e1, float x) {
  float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

struct Named {
  const char* name;
  std::function<TextureImage()> make;
};

const std::vector<Named>& Table() {
  static const std::vector<Named> table = {
      {"white", [] { return Square(4, true, [](float, float) {
                       return std::pair{1.0f, 1.0f};
                     }); }},
      // Soft bands for scrolling surfaces: light enough that the material colour still reads.
      {"stripes",
       [] {
         return Square(64, true, [](float, float v) {
           float s = 0.5f + 0.5f * std::sin(v * 6.2831853f * 2);
           return std::pair{0.78f + 0.22f * Smooth(0.3f, 0.7f, s), 1.0f};
         });
       }},
      {"checker",
       [] {
         return Square(64, true, [](float u, float v) {
           bool on = (u < 0.5f) != (v < 0.5f);
           return std::pair{on ? 1.0f : 0.8f, 1.0f};
         });
       }},
      {"grid",
       [] {
         return Square(64, true, [](float u, float v) {
           float d = std::min(std::min(u, 1 - u), std::min(v, 1 - v));
           return std::pair{d < 0.03f ? 0.7f : 1.0f, 1.0f};
         });
       }},
      {"circle",
       [] {
         return Square(64, false, [](float u, float v) {
           float r = std::hypot(u - 0.5f, v - 0.5f) * 2;
           return std::pair{1.0f, 1 - Smooth(0.9f, 1.0f, r)};
         });
       }},
      // Particles and stars: a bright core with a soft halo.
      {"glow",
       [] {
         return Square(64, false, [](float u, float v) {
           float r = std::hypot(u - 0.5f, v - 0.5f) * 2;
           float core = 1 - Smooth(0.15f, 0.45f, r);
           float halo = std::pow(std::max(0.0f, 1 - r), 2.0f);
           return std::pair{1.0f, std::clamp(core + 0.6f * halo, 0.0f, 1.0f)};
         });
       }},
      {"star",
       [] {
         return Square(64, false, [](float u, float v) {
           float x = std::abs(u - 0.5f) * 2, y = std::abs(v - 0.5f) * 2;
           float r = std::hypot(x, y);
           float rays = std::max(1 - Smooth(0.0f, 0.12f, x) * 1.0f, 1 - Smooth(0.0f, 0.12f, y)) * (1 - r);
           float core = 1 - Smooth(0.1f, 0.35f, r);
           return std::pair{1.0f, std::clamp(std::max(core, rays), 0.0f, 1.0f)};
         });
       }},
      // Backdrops: opaque at the bottom (v = 0), clear at the top.
      {"gradient",
       [] { return Square(64, false, [](float, float v) {
              return std::pair{1.0f, 1 - Smooth(0.0f, 1.0f, v)};
            }); }},
      {"radial",
       [] {
         return Square(64, false, [](float u, float v) {
           float r = std::hypot(u - 0.5f, v - 0.5f) * 2;
           return std::pair{1.0f, 1 - Smooth(0.0f, 1.0f, r)};
         });
       }},
      {"ring",
       [] {
         return Square(64, false, [](float u, float v) {
           float r = std::hypot(u - 0.5f, v - 0.5f) * 2;
           return std::pair{1.0f, Smooth(0.7f, 0.76f, r) * (1 - Smooth(0.94f, 1.0f, r))};
         });
       }},
  };
  return table;
}

}  // namespace

TextureLibrary::TextureLibrary() {
  images_.resize(2);
  Generate("white", images_[kWhiteTexture]);
  images_[kFontAtlas] = images_[kWhiteTexture];  // replaced by the renderer's own atlas
  ids_["white"] = ids_[""] = kWhiteTexture;
}

TextureId TextureLibrary::Find(std::string_view name) {
  if (auto it = ids_.find(std::string(name)); it != ids_.end()) return it->second;
  TextureImage img;
  TextureId id = kWhiteTexture;
  if (Generate(name, img)) {
    id = static_cast<TextureId>(images_.size());
    images_.push_back(std::move(img));
  } else {
    std::fprintf(stderr, "renderer: no texture named \"%.*s\"; drawing it plain\n", static_cast<int>(name.size()),
                 name.data());
  }
  ids_[std::string(name)] = id;
  return id;
}

const std::vector<std::string>& TextureLibrary::KnownNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n;
    for (auto& t : Table()) n.emplace_back(t.name);
    return n;
  }();
  return names;
}

bool TextureLibrary::Generate(std::string_view name, TextureImage& out) {
  for (auto& t : Table())
    if (name == t.name) {
      out = t.make();
      return true;
    }
  return false;
}

}  // namespace Engine::Gfx
