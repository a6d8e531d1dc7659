#pragma once
// The shapes UI images name by sprite, drawn in code as distance fields into the shared atlas so
// that they stay sharp at any size and draw in the same call as the text: "circle", "ring",
// "rounded" (a rounded rectangle, stretched by nine slices), and icons: "star", "heart", "lock",
// "play", "pause", "cross", "check", "gear", "music", "speaker", "arrow", "trophy", "finger",
// "shield"; and the game's own icons from Ui::Shapes. Icons are drawn when a sprite first names
// them.

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/Atlas.h"
#include "engine/ui/Shapes.h"

namespace Engine::Gfx {

class UiShapes {
 public:
  explicit UiShapes(Atlas& atlas);
  struct Shape {
    Atlas::Region region;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    bool nineSlice = false;
    float padFraction = 0;  // share of the tile's side that lies outside the shape's box
  };
  // The shape with this name, or null.
  [[nodiscard]] const Shape* Find(std::string_view name);
  // The renderer's own shapes.
  [[nodiscard]] static const std::vector<std::string>& Names();

  static constexpr int kTile = 64;
  static constexpr int kPad = 6;
  // The rounded rectangle's corner radius in texels, and the tile it sits in.
  static constexpr int kCorner = 20;
  static constexpr int kRoundedTile = 2 * (kCorner + kPad) + 2;

 private:
  // Null when the atlas is full.
  const Shape* Draw(const std::string& name, const Ui::ShapeOutline& sdf);
  Atlas& atlas_;
  std::unordered_map<std::string, Shape> shapes_;
};

}  // namespace Engine::Gfx
