#include "engine/render/SceneCollector.h"

#include <algorithm>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/TextLayout.h"
#include "engine/ui/Canvas.h"

namespace Engine::Gfx {

namespace {

glm::mat4 LocalMatrix(const Transform& t) {
  glm::mat4 m = glm::translate(glm::mat4(1.0f), t.localPosition());
  m *= glm::mat4_cast(t.localRotation());
  return glm::scale(m, t.localScale());
}

Color Mul(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

Color RendererColor(const Renderer& r) {
  Color c = r.sharedMaterial ? r.sharedMaterial->color : Color::White();
  if (r.hasPropertyBlock) {
    if (const Color* o = r.propertyBlock.GetColor("_MainColor"))
      c = *o;
    else if (const Color* o2 = r.propertyBlock.GetColor("_Color"))
      c = *o2;
  }
  return c;
}

float MaxScale(const glm::mat4& m) {
  return std::sqrt(
      std::max({glm::dot(Vec3(m[0]), Vec3(m[0])), glm::dot(Vec3(m[1]), Vec3(m[1])), glm::dot(Vec3(m[2]), Vec3(m[2]))}));
}

uint8_t Scale(uint8_t a, int k) { return static_cast<uint8_t>((a * k + 127) / 255); }

}  // namespace

Vec3 SceneCollector::LightDirection() { return glm::normalize(Vec3(0.35f, -0.75f, 0.55f)); }

void SceneCollector::Collect(World& world, int width, int height, DrawList& out) {
  ++frame_;
  opaque_.clear();
  transparent_.clear();
  FrameView& v = out.view;
  v = {};
  v.width = width;
  v.height = height;
  // Pixels, y down; depth room for 3D models drawn inside the UI.
  v.overlayProjection = glm::ortho(0.0f, static_cast<float>(width), static_cast<float>(height), 0.0f, -1e5f, 1e5f);
  v.lightDirection = LightDirection();
  const RenderSettings& rs = world.renderSettings();
  v.ambient = rs.ambientLight;
  Camera* cam = Camera::Main(world);
  if (cam && width > 0 && height > 0) {
    v.hasCamera = true;
    v.clearColor = cam->backgroundColor;
    Transform& t = cam->transform();
    Vec3 eye = t.position();
    Quat rot = t.rotation();
    v.cameraPosition = eye;
    v.cameraForward = rot * Vec3(0, 0, 1);
    cameraRight_ = rot * Vec3(1, 0, 0);
    cameraUp_ = rot * Vec3(0, 1, 0);
    // The game's engine is left-handed (+X right, +Y up, +Z into the screen); so is this view.
    v.view = glm::lookAtLH(eye, eye + v.cameraForward, cameraUp_);
    float nearClip = std::max(cam->nearClip, 0.01f), farClip = std::max(cam->farClip, nearClip + 0.1f);
    v.projection = glm::perspectiveLH_NO(glm::radians(std::clamp(cam->fieldOfView, 1.0f, 179.0f)),
                                         static_cast<float>(width) / static_cast<float>(height), nearClip, farClip);
    v.viewProjection = v.projection * v.view;
    v.fog = rs.fog && rs.fogEnd > rs.fogStart;
    v.fogColor = rs.fogColor;
    v.fogStart = rs.fogStart;
    v.fogEnd = rs.fogEnd;
    fogCullDepth_ = v.fog ? rs.fogEnd : 1e30f;
    const glm::mat4& m = v.viewProjection;
    for (int i = 0; i < 3; ++i) {
      Vec4 row(m[0][i], m[1][i], m[2][i], m[3][i]);
      Vec4 w(m[0][3], m[1][3], m[2][3], m[3][3]);
      planes_[i * 2] = w + row;
      planes_[i * 2 + 1] = w - row;
    }
    for (auto& p : planes_) p /= glm::length(Vec3(p));
  }
  view_ = v;
  if (!v.hasCamera) return;

  // Canvases are the UI painter's, 3D models inside them too.
  for (auto* root : std::vector<GameObject*>(world.roots().begin(), world.roots().end()))
    if (root->activeInHierarchy() && !root->isDestroyed() && !root->GetComponent<Ui::Canvas>())
      Visit(root, glm::mat4(1.0f), out);

  // Opaque: grouped by state so that each group is one call. Transparent: far to near.
  // Within a group near things come first, so that what they hide fails the depth test before
  // it is shaded; the backdrop, farthest of all, comes last.
  std::stable_sort(opaque_.begin(), opaque_.end(), [](const Item& a, const Item& b) {
    if (a.backdrop != b.backdrop) return b.backdrop;
    if (a.state.texture != b.state.texture) return a.state.texture < b.state.texture;
    if (a.state.lit != b.state.lit) return a.state.lit;
    if (a.state.fog != b.state.fog) return a.state.fog;
    bool al = a.mesh && a.mesh->large, bl = b.mesh && b.mesh->large;
    if (al != bl) return bl;
    return a.depth < b.depth;
  });
  std::stable_sort(transparent_.begin(), transparent_.end(),
                   [](const Item& a, const Item& b) { return a.depth > b.depth; });
  for (auto* list : {&opaque_, &transparent_})
    for (const Item& item : *list) {
      switch (item.kind) {
        case Item::MeshItem:
          if (item.mesh->large) {
            DrawCall c = item.state;
            c.mesh = item.mesh;
            c.model = item.model;
            c.tint = item.color;
            c.uvOffset = item.uvOffset;
            out.calls.push_back(c);
            ++out.stats.meshDraws;
          } else {
            EmitMerged(item, out);
            ++out.stats.merged;
          }
          break;
        case Item::SpriteItem:
          AddSprite(item.model, static_cast<SpriteRenderer*>(item.source), item.backdrop, out);
          break;
        case Item::TextItem:
          AddText(item.model, static_cast<TextMesh*>(item.source), out);
          break;
        case Item::ParticleItem:
          AddParticles(item.model, static_cast<ParticleSystem*>(item.source), item.renderer, out);
          break;
      }
    }
  out.stats.vertices = out.vertices.size();
}

bool SceneCollector::IsBackdrop(const glm::mat4& m, const SpriteRenderer* s) const {
  // Wholly beyond the fog's end, with the fog the colour of the background: nothing but the
  // background can show behind it. Plain and ramp sprites only (no texture to read).
  const Material* mat = s->drawnMaterial();
  const std::string& name = !s->sprite.empty() || !mat ? s->sprite : mat->texture;
  if (!view_.fog || !(name.empty() || name == "white" || name == "gradient")) return false;
  if (mat && mat->mainTextureOffset != Vec2(0, 0)) return false;
  const Color &f = view_.fogColor, &b = view_.clearColor;
  if (std::abs(f.r - b.r) + std::abs(f.g - b.g) + std::abs(f.b - b.b) > 0.01f) return false;
  float hx = s->size.x * 0.5f, hy = s->size.y * 0.5f;
  for (Vec2 c : {Vec2(-hx, -hy), Vec2(hx, -hy), Vec2(hx, hy), Vec2(-hx, hy)}) {
    Vec3 p(m * Vec4(c, 0, 1));
    if (glm::dot(p - view_.cameraPosition, view_.cameraForward) < view_.fogEnd) return false;
  }
  return true;
}

bool SceneCollector::Visible(const Vec3& c, float r, bool fogCulls) const {
  for (const Vec4& p : planes_)
    if (glm::dot(Vec3(p), c) + p.w < -r) return false;
  if (fogCulls && glm::dot(c - view_.cameraPosition, view_.cameraForward) - r > fogCullDepth_) return false;
  return true;
}

void SceneCollector::Visit(GameObject* go, const glm::mat4& parent, DrawList& out) {
  glm::mat4 m = parent * LocalMatrix(go->transform());
  MeshFilter* filter = nullptr;
  MeshRenderer* meshRenderer = nullptr;
  Renderer* anyRenderer = nullptr;
  size_t particlesFrom = transparent_.size();
  for (auto& up : go->components()) {
    Component* c = up.get();
    if (c->isDestroyed()) continue;
    if (auto* f = dynamic_cast<MeshFilter*>(c)) {
      filter = f;
    } else if (auto* r = dynamic_cast<Renderer*>(c)) {
      if (!anyRenderer) anyRenderer = r;
      if (auto* mr = dynamic_cast<MeshRenderer*>(r)) {
        meshRenderer = mr;
      } else if (auto* s = dynamic_cast<SpriteRenderer*>(r); s && s->enabled()) {
        ++out.stats.objects;
        Vec3 center(m[3]);
        float radius = 0.5f * std::max(s->size.x, s->size.y) * MaxScale(m) * 1.5f;
        if (!Visible(center, radius, s->castsFog)) {
          ++out.stats.culled;
          continue;
        }
        Item it;
        it.kind = Item::SpriteItem;
        it.source = s;
        it.model = m;
        it.depth = glm::dot(center - view_.cameraPosition, view_.cameraForward);
        it.backdrop = IsBackdrop(m, s);
        (it.backdrop ? opaque_ : transparent_).push_back(it);
      }
    } else if (auto* t = dynamic_cast<TextMesh*>(c); t && t->enabled() && !t->text.empty()) {
      Item it;
      it.kind = Item::TextItem;
      it.source = t;
      it.model = m;
      it.depth = glm::dot(Vec3(m[3]) - view_.cameraPosition, view_.cameraForward);
      transparent_.push_back(it);
    } else if (auto* p = dynamic_cast<ParticleSystem*>(c); p && p->enabled() && !p->particles.empty()) {
      Item it;
      it.kind = Item::ParticleItem;
      it.source = p;
      it.model = m;
      it.depth = glm::dot(Vec3(m[3]) - view_.cameraPosition, view_.cameraForward);
      transparent_.push_back(it);
    }
  }
  // A particle display takes its texture and tint from a renderer on the same object.
  for (size_t i = particlesFrom; i < transparent_.size(); ++i)
    if (transparent_[i].kind == Item::ParticleItem) transparent_[i].renderer = anyRenderer;
  if (filter && meshRenderer && meshRenderer->enabled()) AddMesh(go, m, meshRenderer, filter, out);
  for (auto* child : go->children())
    if (child->activeInHierarchy() && !child->isDestroyed()) Visit(child, m, out);
}

void SceneCollector::AddMesh(GameObject*, const glm::mat4& m, MeshRenderer* r, MeshFilter* f, DrawList& out) {
  ++out.stats.objects;
  const CachedMesh* mesh = meshes_.Get(f->mesh, frame_);
  if (!mesh) return;
  Vec3 center(m * Vec4(mesh->center, 1));
  if (!Visible(center, mesh->radius * MaxScale(m), r->castsFog)) {
    ++out.stats.culled;
    return;
  }
  const Material* mat = r->drawnMaterial();
  Item it;
  it.kind = Item::MeshItem;
  it.mesh = mesh;
  it.model = m;
  it.color = RendererColor(*r);
  it.uvOffset = mat ? mat->mainTextureOffset : Vec2(0, 0);
  it.state.texture = mat ? textures_.Find(mat->texture) : kWhiteTexture;
  it.state.lit = !(mat && mat->unlit);
  it.state.fog = r->castsFog;
  it.depth = glm::dot(center - view_.cameraPosition, view_.cameraForward);
  bool transparent = (mat && mat->transparent) || it.color.a < 0.999f;
  it.state.blend = transparent ? Blend::Alpha : Blend::Opaque;
  (transparent ? transparent_ : opaque_).push_back(it);
}

void SceneCollector::EmitMerged(const Item& item, DrawList& out) const {
  const CachedMesh& mesh = *item.mesh;
  DrawCall& call = out.Batch(item.state);
  const glm::mat4& m = item.model;
  glm::mat3 nm = glm::inverseTranspose(glm::mat3(m));
  uint8_t c[4];
  ToBytes(item.color, c);
  const int k[4] = {c[0], c[1], c[2], c[3]};
  auto base = static_cast<uint32_t>(out.vertices.size());
  out.vertices.resize(base + mesh.vertices.size());
  Vertex* dst = out.vertices.data() + base;
  for (const Vertex& s : mesh.vertices) {
    Vertex& d = *dst++;
    d.x = m[0][0] * s.x + m[1][0] * s.y + m[2][0] * s.z + m[3][0];
    d.y = m[0][1] * s.x + m[1][1] * s.y + m[2][1] * s.z + m[3][1];
    d.z = m[0][2] * s.x + m[1][2] * s.y + m[2][2] * s.z + m[3][2];
    d.nx = nm[0][0] * s.nx + nm[1][0] * s.ny + nm[2][0] * s.nz;
    d.ny = nm[0][1] * s.nx + nm[1][1] * s.ny + nm[2][1] * s.nz;
    d.nz = nm[0][2] * s.nx + nm[1][2] * s.ny + nm[2][2] * s.nz;
    d.u = s.u + item.uvOffset.x;
    d.v = s.v + item.uvOffset.y;
    d.r = Scale(s.r, k[0]);
    d.g = Scale(s.g, k[1]);
    d.b = Scale(s.b, k[2]);
    d.a = Scale(s.a, k[3]);
  }
  size_t first = out.indices.size();
  out.indices.resize(first + mesh.indices.size());
  uint32_t* idx = out.indices.data() + first;
  for (uint32_t i : mesh.indices) *idx++ = i + base;
  call.indexCount += static_cast<uint32_t>(mesh.indices.size());
}

void SceneCollector::AddSprite(const glm::mat4& m, SpriteRenderer* s, bool backdrop, DrawList& out) {
  const Material* mat = s->drawnMaterial();
  const std::string name = !s->sprite.empty() || !mat ? s->sprite : mat->texture;
  DrawCall state;
  state.blend = Blend::Alpha;
  state.lit = false;
  state.fog = s->castsFog;
  Color color = Mul(s->color, RendererColor(*s));
  uint8_t c[4];
  ToBytes(color, c);
  float hx = s->size.x * 0.5f, hy = s->size.y * 0.5f;
  Vec2 off = mat ? mat->mainTextureOffset : Vec2(0, 0);
  const bool ramp = name == "gradient" && off == Vec2(0, 0);
  if (ramp || backdrop) {
    // The backdrop's ramp as bands of vertex alpha: the same picture without a texture read per
    // pixel, which a software renderer pays dearly for on a sprite that fills the screen. Beyond
    // the fog's end only the background lies behind it, so it is mixed with the background here
    // and drawn opaque, without blending; bands that leave the background as it is are skipped.
    const int bands = ramp ? 8 : 1;
    const Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    auto alphaAt = [ramp](float v) { return ramp ? 1 - v * v * (3 - 2 * v) : 1.0f; };
    const Color& bg = view_.clearColor;
    if (backdrop) state.blend = Blend::Opaque;
    for (int i = 0; i < bands; ++i) {
      float v0 = static_cast<float>(i) / bands, v1 = static_cast<float>(i + 1) / bands;
      float a0 = color.a * alphaAt(v0), a1 = color.a * alphaAt(v1);
      if (backdrop && a0 < 0.5f / 255 && a1 < 0.5f / 255) continue;
      float y0 = -hy + 2 * hy * v0, y1 = -hy + 2 * hy * v1;
      const Vec3 p[4] = {Vec3(m * Vec4(-hx, y0, 0, 1)), Vec3(m * Vec4(hx, y0, 0, 1)), Vec3(m * Vec4(hx, y1, 0, 1)),
                         Vec3(m * Vec4(-hx, y1, 0, 1))};
      DrawCall& call = out.Batch(state);
      auto base = static_cast<uint32_t>(out.vertices.size());
      for (int k = 0; k < 4; ++k) {
        float a = k < 2 ? a0 : a1;
        uint8_t v[4];
        if (backdrop)
          ToBytes(Color::Lerp(bg, {color.r, color.g, color.b, 1}, a), v);
        else
          ToBytes({color.r, color.g, color.b, a}, v);
        out.vertices.push_back({p[k].x, p[k].y, p[k].z, 0, 0, -1, uv[k].x, uv[k].y, v[0], v[1], v[2], v[3]});
      }
      const uint32_t q[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
      out.indices.insert(out.indices.end(), q, q + 6);
      call.indexCount += 6;
    }
    return;
  }
  state.texture = textures_.Find(name);
  const Vec3 p[4] = {Vec3(m * Vec4(-hx, -hy, 0, 1)), Vec3(m * Vec4(hx, -hy, 0, 1)), Vec3(m * Vec4(hx, hy, 0, 1)),
                     Vec3(m * Vec4(-hx, hy, 0, 1))};
  const Vec2 uv[4] = {off + Vec2(0, 0), off + Vec2(1, 0), off + Vec2(1, 1), off + Vec2(0, 1)};
  out.Quad(state, p, uv, c);
}

void SceneCollector::AddText(const glm::mat4& m, TextMesh* t, DrawList& out) {
  TextStyle style;
  style.size = t->characterSize;
  TextBlock block;
  LayoutText(font_, t->text, style, 0, 0, block);
  DrawCall state;
  state.texture = kFontAtlas;
  state.blend = Blend::Alpha;
  state.lit = false;
  state.fog = false;
  state.distanceField = true;
  uint8_t c[4];
  ToBytes(t->color, c);
  for (const GlyphQuad& q : block.quads) {
    // Layout is y down; the object's plane is y up.
    const Vec3 p[4] = {Vec3(m * Vec4(q.x0, -q.y1, 0, 1)), Vec3(m * Vec4(q.x1, -q.y1, 0, 1)),
                       Vec3(m * Vec4(q.x1, -q.y0, 0, 1)), Vec3(m * Vec4(q.x0, -q.y0, 0, 1))};
    const Vec2 uv[4] = {{q.u0, q.v1}, {q.u1, q.v1}, {q.u1, q.v0}, {q.u0, q.v0}};
    out.Quad(state, p, uv, c, Vec3(block.edge, 0, 0));
  }
}

void SceneCollector::AddParticles(const glm::mat4& m, ParticleSystem* ps, Renderer* r, DrawList& out) {
  const Material* mat = r ? r->drawnMaterial() : nullptr;
  DrawCall state;
  state.texture = textures_.Find(mat && !mat->texture.empty() ? mat->texture : "glow");
  state.blend = Blend::Alpha;
  state.lit = false;
  state.fog = r ? r->castsFog : true;
  Color tint = r ? RendererColor(*r) : Color::White();
  uint8_t t[4];
  ToBytes(tint, t);
  const Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (const Particle& p : ps->particles) {
    if (p.size <= 0 || p.color[3] == 0) continue;
    Vec3 pos = ps->worldSpace ? p.position : Vec3(m * Vec4(p.position, 1));
    float h = p.size * 0.5f;
    if (!Visible(pos, h, state.fog)) continue;
    Vec3 rx = cameraRight_ * h, uy = cameraUp_ * h;
    const Vec3 q[4] = {pos - rx - uy, pos + rx - uy, pos + rx + uy, pos - rx + uy};
    const uint8_t c[4] = {Scale(p.color[0], t[0]), Scale(p.color[1], t[1]), Scale(p.color[2], t[2]),
                          Scale(p.color[3], t[3])};
    out.Quad(state, q, uv, c);
    ++out.stats.particles;
  }
}

}  // namespace Engine::Gfx
