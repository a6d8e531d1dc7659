#pragma once
// Draws the UI canvas over the scene: images (plain, a named shape or texture, horizontally or
// radially filled), texts, all with their colour and the opacity of the groups above them, and
// 3D objects placed under a UI element (the store's plane preview), fitted into its rectangle.
// Shapes and glyphs live in one atlas and share one draw call; plain fills, which need no texture,
// draw with a cheaper program, so a screen is a call per run of either kind. The frame loop also
// paints its own overlay (the pause screen) with the same calls.

#include <string_view>

#include "engine/World.h"
#include "engine/render/DrawList.h"
#include "engine/render/Font.h"
#include "engine/render/MeshCache.h"
#include "engine/render/TextLayout.h"
#include "engine/render/Textures.h"
#include "engine/render/UiShapes.h"
#include "engine/ui/Image.h"
#include "engine/ui/Rect.h"

namespace Engine::Gfx {

class UiPainter {
 public:
  UiPainter(DrawList& out, Font& font, UiShapes& shapes, TextureLibrary& textures, MeshCache& meshes, int64_t frame,
            float scale)
      : out_(out), font_(font), shapes_(shapes), textures_(textures), meshes_(meshes), frame_(frame), scale_(scale) {}

  // Every shown element of every canvas, back to front.
  void PaintCanvases(const World& world);

  // Rectangles in pixels, y down from the top-left corner.
  void Fill(const Ui::Rect& r, const Color& c);
  void Image(const Ui::Rect& r, const Color& c, std::string_view sprite, Ui::FillMethod fill = Ui::FillMethod::None,
             float amount = 1);
  void Text(const Ui::Rect& r, std::string_view text, float emPixels, const Color& c, bool bold = false,
            HAlign h = HAlign::Center, VAlign v = VAlign::Middle, const Color& outline = Color(0, 0, 0, 0));
  // The corner radius a rounded rectangle of this size is drawn with, at `scale` pixels per point.
  [[nodiscard]] static float CornerRadius(const Ui::Rect& r, float scale);

 private:
  // A rectangle of the screen mapped linearly onto a rectangle of texture space.
  struct Mapped {
    Ui::Rect rect;
    float u0, v0, u1, v1;
  };
  void Emit(const DrawCall& state, const Mapped& m, const uint8_t (&rgba)[4], Ui::FillMethod fill, float amount);
  void EmitQuad(const DrawCall& state, const Mapped& m, const uint8_t (&rgba)[4]);
  void EmitRadial(const DrawCall& state, const Mapped& m, const uint8_t (&rgba)[4], float amount);
  // The meshes under `object` (a child of a UI element, not an element itself), drawn into
  // `rect` as a camera looking along +Z would see them, lit as the scene is. The element's own
  // rotation turns the model for the view (a three-quarter view of a plane, say).
  void Model(GameObject* object, const Ui::Rect& rect, float alpha, const Quat& view);

  DrawList& out_;
  Font& font_;
  UiShapes& shapes_;
  TextureLibrary& textures_;
  MeshCache& meshes_;
  int64_t frame_;
  float scale_;  // pixels per canvas point of the world drawn
  bool depthCleared_ = false;
  TextBlock block_;
};

}  // namespace Engine::Gfx
