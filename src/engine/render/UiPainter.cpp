#include "engine/render/UiPainter.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/Rendering.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTree.h"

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

void Align(Ui::TextAlign a, HAlign& h, VAlign& v) {
  int i = static_cast<int>(a);
  h = i % 3 == 0 ? HAlign::Left : i % 3 == 1 ? HAlign::Center : HAlign::Right;
  v = i / 3 == 0 ? VAlign::Top : i / 3 == 1 ? VAlign::Middle : VAlign::Bottom;
}

constexpr float kPi = 3.14159265358979f;

}  // namespace

float UiPainter::CornerRadius(const Ui::Rect& r, float scale) {
  return std::min(std::min(r.width, r.height) * 0.5f, 14.0f * scale);
}

void UiPainter::PaintCanvases(const World& world) {
  const float scale = scale_;
  for (const Ui::ElementVisit& v : Ui::VisitShownElements(world)) {
    const Ui::Rect rect = v.rect.Scaled(scale);
    GameObject* go = v.object;
    if (auto* img = go->GetComponent<Ui::Image>(); img && img->enabled()) {
      ++out_.stats.uiElements;
      Color c = Ui::DrawColorOf(v, *img);
      if (c.a > 0.001f) Image(rect, c, img->sprite, img->fillMethod, img->fillAmount());  // else a touch area
    }
    if (auto* txt = go->GetComponent<Ui::Text>(); txt && txt->enabled()) {
      ++out_.stats.uiElements;
      Color c = txt->color;
      c.a *= v.groupAlpha;
      HAlign h;
      VAlign va;
      Align(txt->alignment, h, va);
      Color rim = txt->outline;
      rim.a *= v.groupAlpha;
      Text(rect, txt->text, txt->fontSize * scale, c, txt->bold, h, va, rim);
    }
    for (GameObject* child : go->children())
      if (child->activeInHierarchy() && !child->isDestroyed() && !child->GetComponent<Ui::RectTransform>())
        Model(child, rect, v.groupAlpha, go->transform().localRotation());
  }
}

namespace {

void CollectMeshes(GameObject* go, const glm::mat4& parent, std::vector<std::pair<glm::mat4, GameObject*>>& out) {
  const Transform& t = go->transform();
  glm::mat4 m = parent * glm::translate(glm::mat4(1.0f), t.localPosition()) * glm::mat4_cast(t.localRotation());
  m = glm::scale(m, t.localScale());
  if (go->GetComponent<MeshFilter>() && go->GetComponent<MeshRenderer>()) out.emplace_back(m, go);
  for (GameObject* ch : go->children())
    if (ch->activeInHierarchy() && !ch->isDestroyed()) CollectMeshes(ch, m, out);
}

}  // namespace

void UiPainter::Model(GameObject* object, const Ui::Rect& rect, float alpha, const Quat& view) {
  std::vector<std::pair<glm::mat4, GameObject*>> parts;
  CollectMeshes(object, glm::mat4_cast(view), parts);
  if (parts.empty() || rect.width <= 0 || rect.height <= 0) return;
  // Fit by the bounding sphere about the object's origin, which turning does not change, so a
  // spinning preview keeps its size.
  float reach = 0;
  std::vector<const CachedMesh*> meshes;
  for (auto& [m, go] : parts) {
    auto* r = go->GetComponent<MeshRenderer>();
    const CachedMesh* mesh = r->enabled() ? meshes_.Get(go->GetComponent<MeshFilter>()->mesh, frame_) : nullptr;
    meshes.push_back(mesh);
    if (!mesh) continue;
    float s = std::sqrt(std::max(
        {glm::dot(Vec3(m[0]), Vec3(m[0])), glm::dot(Vec3(m[1]), Vec3(m[1])), glm::dot(Vec3(m[2]), Vec3(m[2]))}));
    reach = std::max(reach, glm::length(Vec3(m * Vec4(mesh->center, 1))) + mesh->radius * s);
  }
  if (reach <= 0) return;
  const float k = 0.5f * std::min(rect.width, rect.height) / reach;
  const Vec2 c = rect.center();
  const Vec3 light = -glm::normalize(Vec3(0.35f, -0.75f, 0.55f));
  DrawCall state;
  state.overlay = true;
  state.lit = false;
  state.fog = false;
  state.depthTest = true;
  state.blend = alpha < 0.999f ? Blend::Alpha : Blend::Opaque;
  state.clearDepth = !depthCleared_;
  depthCleared_ = true;
  for (size_t i = 0; i < parts.size(); ++i) {
    const CachedMesh* mesh = meshes[i];
    if (!mesh) continue;
    const glm::mat4& m = parts[i].first;
    const glm::mat3 nm = glm::inverseTranspose(glm::mat3(m));
    auto* r = parts[i].second->GetComponent<MeshRenderer>();
    Color tint = r->sharedMaterial ? r->sharedMaterial->color : Color::White();
    if (r->hasPropertyBlock)
      if (const Color* o = r->propertyBlock.GetColor("_MainColor")) tint = *o;
    const bool lit = !(r->sharedMaterial && r->sharedMaterial->unlit);
    DrawCall& call = out_.Batch(state);
    state.clearDepth = false;
    auto base = static_cast<uint32_t>(out_.vertices.size());
    for (const Vertex& v : mesh->vertices) {
      Vec3 p(m * Vec4(v.x, v.y, v.z, 1));
      float shade = 1;
      if (lit) {
        Vec3 n = glm::normalize(nm * Vec3(v.nx, v.ny, v.nz));
        if (n.z > 0) n = -n;  // the side facing the viewer, who looks along +Z
        shade = 0.4f + 0.6f * std::clamp(glm::dot(n, light) * 0.5f + 0.5f, 0.0f, 1.0f);
      }
      auto ch = [&](uint8_t b, float t) { return ToByte(b / 255.0f * t * shade); };
      // Screen y runs down; depth grows away from the viewer.
      out_.vertices.push_back({c.x + p.x * k, c.y - p.y * k, -p.z * k, 0, 0, 0, 0, 0, ch(v.r, tint.r), ch(v.g, tint.g),
                               ch(v.b, tint.b), ToByte(v.a / 255.0f * tint.a * alpha)});
    }
    for (uint32_t idx : mesh->indices) out_.indices.push_back(base + idx);
    call.indexCount += static_cast<uint32_t>(mesh->indices.size());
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
  if (!shape) {
    // A plain fill reads no texture: the distance field's program samples, takes derivatives and
    // smooths an edge for every pixel, and a panel or banner across the screen is most of the
    // UI's pixels (on llvmpipe at 1080 x 1920 the UI's pass went from 6 to about 2 ms).
    Emit(OverlayState(kWhiteTexture, false), {r, 0, 0, 0, 0}, rgba, fill, amount);
    return;
  }
  DrawCall state = OverlayState(kFontAtlas, true);
  if (!shape->nineSlice || fill == Ui::FillMethod::Radial360) {
    // The tile's margin lies outside the rectangle, so the shape's edge falls on the rectangle.
    float k = shape->padFraction / (1 - 2 * shape->padFraction);
    Ui::Rect q{r.x - r.width * k, r.y - r.height * k, r.width * (1 + 2 * k), r.height * (1 + 2 * k)};
    if (fill == Ui::FillMethod::Horizontal) {
      float clip = r.x + r.width * amount;
      float t = (clip - q.x) / q.width;
      EmitQuad(
          state,
          {{q.x, q.y, clip - q.x, q.height}, shape->u0, shape->v0, shape->u0 + (shape->u1 - shape->u0) * t, shape->v1},
          rgba);
      return;
    }
    Emit(state, {q, shape->u0, shape->v0, shape->u1, shape->v1}, rgba, fill, amount);
    return;
  }
  // Nine slices: corners keep their shape, the middle stretches.
  const float radius = CornerRadius(r, scale_);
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
  for (float a : {corner, kPi - corner, kPi + corner, 2 * kPi - corner})
    if (a < end) breaks[n++] = a;
  breaks[n++] = end;
  auto point = [&](float a) {
    float s = std::sin(a), c = -std::cos(a);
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
                     VAlign v, const Color& outline) {
  if (text.empty() || emPixels <= 0 || c.a <= 0) return;
  TextStyle style;
  style.size = emPixels * font_.emToLineBox();
  style.bold = bold;
  style.horizontal = h;
  style.vertical = v;
  style.wrap = true;
  style.shrinkToFit = true;
  LayoutText(font_, text, style, r.width, r.height, block_);
  DrawCall state = OverlayState(kFontAtlas, true);
  auto glyphs = [&](const Color& colour, float dy, float edge) {
    uint8_t rgba[4];
    ToBytes(colour, rgba);
    for (const GlyphQuad& q : block_.quads) {
      const Vec3 p[4] = {{r.x + q.x0, r.y + q.y0 + dy, 0},
                         {r.x + q.x1, r.y + q.y0 + dy, 0},
                         {r.x + q.x1, r.y + q.y1 + dy, 0},
                         {r.x + q.x0, r.y + q.y1 + dy, 0}};
      const Vec2 uv[4] = {{q.u0, q.v0}, {q.u1, q.v0}, {q.u1, q.v1}, {q.u0, q.v1}};
      out_.Quad(state, p, uv, rgba, Vec3(edge, 0, 0));
    }
  };
  // An outline is the same glyphs first, fatter (a lower threshold of the distance field) and
  // dropped a little: in the same draw call as the text, so it costs vertices, not calls.
  if (outline.a > 0.001f) glyphs(outline, std::max(1.0f, emPixels * 0.035f), std::max(0.05f, block_.edge - 0.2f));
  glyphs(c, 0, block_.edge);
}

}  // namespace Engine::Gfx
