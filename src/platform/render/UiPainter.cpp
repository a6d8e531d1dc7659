#include "platform/render/UiPainter.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTree.h"

namespace Engine::Gfx {

namespace {

DrawCall OverlayState(TextureId texture, bool distanceField) {
  DrawCall s;
  s.texture = texture;
  s.blend = Blend::Alpha;
  s.lit = false;
  s.fog = false;
  s.depthTest = false;
  s.distanceField = distanceField;
  s.overlay = true;
  return s;
}

// Relies on the enum listing nine values row by row from the top left: 5 gives 5 % 3 = 2, Right,
// and 5 / 3 = 1, Middle.
void Align(Ui::TextAlign a, HAlign& h, VAlign& v) {
  int i = static_cast<int>(a);
  h = i % 3 == 0 ? HAlign::Left : i % 3 == 1 ? HAlign::Center : HAlign::Right;
  v = i / 3 == 0 ? VAlign::Top : i / 3 == 1 ? VAlign::Middle : VAlign::Bottom;
}

constexpr float kPi = 3.14159265358979f;

}  // namespace

// Half the shorter side is the largest radius at which opposite corners do not overlap. At scale 1
// a 100 x 20 rectangle gets 10, and a 200 x 60 one gets the cap of 14.
float UiPainter::CornerRadius(const Ui::Rect& r) {
  return std::min(std::min(r.width, r.height) * 0.5f, 14.0f * Ui::Screen::scale());
}

void UiPainter::PaintCanvases(const World& world) {
  for (const Ui::DrawItem& item : Ui::CollectDrawList(world)) {
    ++out_.stats.uiElements;
    if (item.color.a <= 0.001f) continue;  // invisible touch areas
    if (item.kind == Ui::DrawItem::Kind::Image && item.image) {
      Color c = item.color;
      if (item.image->material) {
        const Color& m = item.image->material->color;
        c = {c.r * m.r, c.g * m.g, c.b * m.b, c.a * m.a};
      }
      Image(item.rect, c, item.image->sprite, item.image->fillMethod, item.image->fillAmount());
    } else if (item.kind == Ui::DrawItem::Kind::Text && item.text) {
      HAlign h;
      VAlign v;
      Align(item.text->alignment, h, v);
      Text(item.rect, item.text->text, item.fontSizePixels, item.color, item.text->bold, h, v);
    }
  }
}

void UiPainter::Fill(const Ui::Rect& r, const Color& c) { Image(r, c, {}); }

void UiPainter::Image(const Ui::Rect& r, const Color& c, std::string_view sprite, Ui::FillMethod fill, float amount) {
  if (r.width <= 0 || r.height <= 0) return;
  amount = std::clamp(amount, 0.0f, 1.0f);
  if (fill != Ui::FillMethod::None && amount <= 0) return;
  uint8_t rgba[4];
  ToBytes(c, rgba);
  const UiShapes::Shape* shape = sprite.empty() ? nullptr : shapes_.Find(sprite);
  if (!shape && !sprite.empty()) {
    TextureId id = textures_.Find(sprite);
    if (id != kWhiteTexture) {  // a texture: its v runs upwards
      Emit(OverlayState(id, false), {r, 0, 1, 1, 0}, rgba, fill, amount);
      return;
    }
  }
  DrawCall state = OverlayState(kFontAtlas, true);
  if (!shape) {
    float u0, v0, u1, v1;
    atlas_.Uv(atlas_.solid(), u0, v0, u1, v1);
    float um = (u0 + u1) * 0.5f, vm = (v0 + v1) * 0.5f;
    Emit(state, {r, um, vm, um, vm}, rgba, fill, amount);
    return;
  }
  if (!shape->nineSlice || fill == Ui::FillMethod::Radial360) {
    // The tile's margin lies outside the rectangle, so the shape's edge falls on the rectangle.
    float k = shape->padFraction / (1 - 2 * shape->padFraction);
    Ui::Rect q{r.x - r.width * k, r.y - r.height * k, r.width * (1 + 2 * k), r.height * (1 + 2 * k)};
    if (fill == Ui::FillMethod::Horizontal) {
      float clip = r.x + r.width * amount;
      float t = (clip - q.x) / q.width;
      EmitQuad(state, {{q.x, q.y, clip - q.x, q.height}, shape->u0, shape->v0, shape->u0 + (shape->u1 - shape->u0) * t,
                       shape->v1},
               rgba);
      return;
    }
    Emit(state, {q, shape->u0, shape->v0, shape->u1, shape->v1}, rgba, fill, amount);
    return;
  }
  // Nine slices: corners keep their shape, the middle stretches.
  const float radius = CornerRadius(r);
  const float texel = radius / UiShapes::kCorner;
  const float pad = UiShapes::kPad * texel;
  const float xs[4] = {r.x - pad, r.x + radius, r.xMax() - radius, r.xMax() + pad};
  const float ys[4] = {r.y - pad, r.y + radius, r.yMax() - radius, r.yMax() + pad};
  const float du = shape->u1 - shape->u0, dv = shape->v1 - shape->v0;
  const float edge = static_cast<float>(UiShapes::kPad + UiShapes::kCorner) / UiShapes::kRoundedTile;
  const float mid = 0.5f;
  const float us[4] = {shape->u0, shape->u0 + du * edge, shape->u1 - du * edge, shape->u1};
  const float vs[4] = {shape->v0, shape->v0 + dv * edge, shape->v1 - dv * edge, shape->v1};
  float clip = fill == Ui::FillMethod::Horizontal ? r.x + r.width * amount : 1e30f;
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      Mapped m{{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]}, us[i], vs[j], us[i + 1], vs[j + 1]};
      if (i == 1) m.u0 = m.u1 = shape->u0 + du * mid;
      if (j == 1) m.v0 = m.v1 = shape->v0 + dv * mid;
      if (m.rect.width <= 0 || m.rect.height <= 0) continue;
      if (m.rect.x >= clip) continue;
      if (m.rect.xMax() > clip) {
        float t = (clip - m.rect.x) / m.rect.width;
        m.u1 = m.u0 + (m.u1 - m.u0) * t;
        m.rect.width = clip - m.rect.x;
      }
      EmitQuad(state, m, rgba);
    }
}

// A full amount falls through to the plain quad. The horizontal case scales the whole of m, which
// suits only rectangles without a margin; Image cuts padded shapes itself.
void UiPainter::Emit(const DrawCall& state, const Mapped& m, const uint8_t (&rgba)[4], Ui::FillMethod fill,
                     float amount) {
  if (fill == Ui::FillMethod::Radial360 && amount < 1) return EmitRadial(state, m, rgba, amount);
  if (fill == Ui::FillMethod::Horizontal && amount < 1) {
    Mapped c = m;
    c.rect.width *= amount;
    c.u1 = m.u0 + (m.u1 - m.u0) * amount;
    return EmitQuad(state, c, rgba);
  }
  EmitQuad(state, m, rgba);
}

void UiPainter::EmitQuad(const DrawCall& state, const Mapped& m, const uint8_t (&rgba)[4]) {
  const Ui::Rect& r = m.rect;
  const Vec3 p[4] = {{r.x, r.y, 0}, {r.xMax(), r.y, 0}, {r.xMax(), r.yMax(), 0}, {r.x, r.yMax(), 0}};
  const Vec2 uv[4] = {{m.u0, m.v0}, {m.u1, m.v0}, {m.u1, m.v1}, {m.u0, m.v1}};
  out_.Quad(state, p, uv, rgba, Vec3(0.5f, 0, 0));
}

void UiPainter::EmitRadial(const DrawCall& state, const Mapped& m, const uint8_t (&rgba)[4], float amount) {
  // A fan from the centre, clockwise from the top; breaking at the corners keeps every
  // triangle's outer edge on the rectangle's boundary, so the fill is exact.
  const Ui::Rect& r = m.rect;
  const float cx = r.x + r.width * 0.5f, cy = r.y + r.height * 0.5f, hw = r.width * 0.5f, hh = r.height * 0.5f;
  const float corner = std::atan2(hw, hh);
  const float end = amount * 2 * kPi;
  float breaks[6];
  int n = 0;
  breaks[n++] = 0;
  // The strict comparison avoids a triangle of no area when the fill ends exactly on a corner. The
  // start, four corners and the end fill at most the six places. Half of a square gives 0, 45, 135
  // and 180 degrees, hence three triangles.
  for (float a : {corner, kPi - corner, kPi + corner, 2 * kPi - corner})
    if (a < end) breaks[n++] = a;
  breaks[n++] = end;
  auto point = [&](float a) {
    float s = std::sin(a), c = -std::cos(a);
    // The nearer of the two side distances is where the ray leaves the rectangle. The huge value
    // stands in for a side the ray runs parallel to, avoiding a division by almost zero.
    float t = std::min(std::abs(s) > 1e-6f ? hw / std::abs(s) : 1e30f, std::abs(c) > 1e-6f ? hh / std::abs(c) : 1e30f);
    return Vec2(cx + s * t, cy + c * t);
  };
  auto uvOf = [&](Vec2 p) {
    return Vec2(m.u0 + (m.u1 - m.u0) * (p.x - r.x) / r.width, m.v0 + (m.v1 - m.v0) * (p.y - r.y) / r.height);
  };
  DrawCall& call = out_.Batch(state);
  auto vertex = [&](Vec2 p) {
    Vec2 uv = uvOf(p);
    out_.vertices.push_back({p.x, p.y, 0, 0.5f, 0, 0, uv.x, uv.y, rgba[0], rgba[1], rgba[2], rgba[3]});
  };
  auto base = static_cast<uint32_t>(out_.vertices.size());
  vertex({cx, cy});
  for (int i = 0; i < n; ++i) vertex(point(breaks[i]));
  for (int i = 0; i + 1 < n; ++i) {
    const uint32_t tri[3] = {base, base + 1 + static_cast<uint32_t>(i), base + 2 + static_cast<uint32_t>(i)};
    out_.indices.insert(out_.indices.end(), tri, tri + 3);
    call.indexCount += 3;
  }
}

void UiPainter::Text(const Ui::Rect& r, std::string_view text, float emPixels, const Color& c, bool bold, HAlign h,
                     VAlign v) {
  if (text.empty() || emPixels <= 0 || c.a <= 0) return;
  TextStyle style;
  style.size = emPixels * font_.emToLineBox();
  style.bold = bold;
  style.horizontal = h;
  style.vertical = v;
  style.wrap = true;
  style.shrinkToFit = true;
  LayoutText(font_, text, style, r.width, r.height, block_);
  uint8_t rgba[4];
  ToBytes(c, rgba);
  DrawCall state = OverlayState(kFontAtlas, true);
  for (const GlyphQuad& q : block_.quads) {
    const Vec3 p[4] = {{r.x + q.x0, r.y + q.y0, 0}, {r.x + q.x1, r.y + q.y0, 0}, {r.x + q.x1, r.y + q.y1, 0},
                       {r.x + q.x0, r.y + q.y1, 0}};
    const Vec2 uv[4] = {{q.u0, q.v0}, {q.u1, q.v0}, {q.u1, q.v1}, {q.u0, q.v1}};
    out_.Quad(state, p, uv, rgba, Vec3(block_.edge, 0, 0));
  }
}

}  // namespace Engine::Gfx
