#include "engine/render/UiShapes.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>

namespace Engine::Gfx {

namespace {

using P = Ui::ShapePoint;
using namespace Ui::Outline;

float Star(P p) {
  std::vector<P> v;
  for (int i = 0; i < 10; ++i) {
    float a = 3.14159265f * (0.5f + i * 0.2f), r = i % 2 ? 0.44f : 1.0f;
    v.push_back({r * std::cos(a), r * std::sin(a) - 0.06f});
  }
  return Polygon(p, v);
}

using Sdf = Ui::ShapeOutline;

const std::vector<std::pair<std::string, Sdf>>& Icons() {
  static const std::vector<std::pair<std::string, Sdf>> icons = {
      {"circle", [](P p) { return Len(p) - 1; }},
      {"ring", [](P p) { return std::abs(Len(p) - 0.86f) - 0.14f; }},
      {"star", [](P p) { return Star(p); }},
      {"heart",
       [](P p) {
         return Union({Circle(p, {-0.46f, 0.36f}, 0.5f), Circle(p, {0.46f, 0.36f}, 0.5f),
                       Polygon(p, {{-0.93f, 0.18f}, {0, -0.95f}, {0.93f, 0.18f}, {0, 0.4f}})});
       }},
      {"lock",
       [](P p) {
         float body = Box(p, {0, -0.32f}, {0.72f, 0.6f}) - 0.08f;
         float arc = std::max(std::abs(Len(p - P{0, 0.3f}) - 0.44f) - 0.12f, -(p.y - 0.3f));
         float legs = Union({Box(p, {-0.44f, 0.2f}, {0.12f, 0.12f}), Box(p, {0.44f, 0.2f}, {0.12f, 0.12f})});
         float hole = Union({Circle(p, {0, -0.2f}, 0.15f), Box(p, {0, -0.45f}, {0.06f, 0.2f})});
         return Cut(Union({body, arc, legs}), hole);
       }},
      {"play",
       [](P p) {
         return Polygon(p, {{-0.55f, 0.85f}, {-0.55f, -0.85f}, {0.9f, 0}});
       }},
      {"pause",
       [](P p) {
         return Union({Box(p, {-0.38f, 0}, {0.2f, 0.75f}), Box(p, {0.38f, 0}, {0.2f, 0.75f})});
       }},
      {"cross",
       [](P p) {
         return Union(
             {Capsule(p, {-0.7f, -0.7f}, {0.7f, 0.7f}, 0.17f), Capsule(p, {-0.7f, 0.7f}, {0.7f, -0.7f}, 0.17f)});
       }},
      {"check",
       [](P p) {
         return Union({Capsule(p, {-0.75f, 0.02f}, {-0.25f, -0.52f}, 0.16f),
                       Capsule(p, {-0.25f, -0.52f}, {0.8f, 0.62f}, 0.16f)});
       }},
      {"gear",
       [](P p) {
         float d = Circle(p, {0, 0}, 0.7f);
         for (int k = 0; k < 4; ++k) d = std::min(d, Box(Rotate(p, 45.0f * k), {0, 0}, {0.17f, 0.97f}) - 0.02f);
         return Cut(d, Circle(p, {0, 0}, 0.32f));
       }},
      {"music",
       [](P p) {
         return Union({Circle(p, {-0.5f, -0.62f}, 0.27f), Circle(p, {0.48f, -0.44f}, 0.27f),
                       Capsule(p, {-0.26f, -0.6f}, {-0.26f, 0.72f}, 0.075f),
                       Capsule(p, {0.72f, -0.42f}, {0.72f, 0.9f}, 0.075f),
                       Capsule(p, {-0.26f, 0.72f}, {0.72f, 0.9f}, 0.12f)});
       }},
      {"speaker",
       [](P p) {
         float body = Union({Box(p, {-0.62f, 0}, {0.2f, 0.28f}),
                             Polygon(p, {{-0.45f, 0.28f}, {0.05f, 0.72f}, {0.05f, -0.72f}, {-0.45f, -0.28f}})});
         float wedge = std::max(-(p.x - 0.22f), std::abs(p.y) - (p.x - 0.1f) * 1.1f);
         float waves = std::max(
             Union({std::abs(Len(p - P{0.05f, 0}) - 0.45f) - 0.07f, std::abs(Len(p - P{0.05f, 0}) - 0.78f) - 0.07f}),
             wedge);
         return Union({body, waves});
       }},
      {"arrow",
       [](P p) {
         return Union(
             {Capsule(p, {-0.8f, 0}, {0.35f, 0}, 0.15f), Polygon(p, {{0.1f, 0.62f}, {0.95f, 0}, {0.1f, -0.62f}})});
       }},
      {"trophy",
       [](P p) {
         float cup = Polygon(
             p, {{-0.62f, 0.88f}, {0.62f, 0.88f}, {0.5f, 0.15f}, {0.12f, -0.12f}, {-0.12f, -0.12f}, {-0.5f, 0.15f}});
         float handles = std::max(Union({std::abs(Len(p - P{-0.6f, 0.5f}) - 0.26f) - 0.07f,
                                         std::abs(Len(p - P{0.6f, 0.5f}) - 0.26f) - 0.07f}),
                                  -(std::abs(p.x) - 0.55f));
         return Union({cup, handles, Box(p, {0, -0.45f}, {0.1f, 0.36f}), Box(p, {0, -0.84f}, {0.46f, 0.12f})});
       }},
      {"finger",  // a hand pointing up: the finger of the drag hint
       [](P p) {
         float finger = Capsule(p, {-0.18f, 0.72f}, {-0.18f, -0.1f}, 0.17f);
         float palm = Box(p, {0.1f, -0.45f}, {0.42f, 0.38f}) - 0.14f;
         float knuckles = Union(
             {Capsule(p, {0.12f, -0.05f}, {0.12f, -0.3f}, 0.15f), Capsule(p, {0.42f, -0.12f}, {0.42f, -0.35f}, 0.14f)});
         float thumb = Capsule(p, {-0.42f, -0.42f}, {-0.62f, -0.12f}, 0.14f);
         return Union({finger, palm, knuckles, thumb});
       }},
      {"shield",
       [](P p) {
         return Polygon(p, {{0, 0.95f}, {0.8f, 0.7f}, {0.74f, -0.12f}, {0, -0.95f}, {-0.74f, -0.12f}, {-0.8f, 0.7f}});
       }},
  };
  return icons;
}

uint8_t Encode(float texels) {
  float v = 128.0f - texels * (128.0f / UiShapes::kPad);
  return static_cast<uint8_t>(std::clamp(v, 0.0f, 255.0f));
}

}  // namespace

UiShapes::UiShapes(Atlas& atlas) : atlas_(atlas) {
  // The rounded rectangle: corners of kCorner texels, a two-texel straight middle.
  constexpr int t = kRoundedTile;
  std::vector<uint8_t> rp(static_cast<size_t>(t * t));
  const float c = t * 0.5f, h = c - kPad;
  for (int row = 0; row < t; ++row)
    for (int col = 0; col < t; ++col) {
      P p{col + 0.5f - c, row + 0.5f - c};
      float d = Box(p, {0, 0}, {h - kCorner, h - kCorner}) - kCorner;
      rp[static_cast<size_t>(row) * t + col] = Encode(d);
    }
  Shape s;
  s.region = atlas_.Allocate(t, t);
  atlas_.Write(s.region, rp.data(), t);
  atlas_.Uv(s.region, s.u0, s.v0, s.u1, s.v1);
  s.nineSlice = true;
  s.padFraction = static_cast<float>(kPad) / t;
  shapes_["rounded"] = s;
}

const UiShapes::Shape* UiShapes::Draw(const std::string& name, const Ui::ShapeOutline& sdf) {
  Shape s;
  s.region = atlas_.Allocate(kTile, kTile);
  if (!s.region.valid()) return nullptr;
  std::vector<uint8_t> px(static_cast<size_t>(kTile * kTile));
  const float inner = kTile - 2.0f * kPad, half = inner * 0.5f;
  for (int row = 0; row < kTile; ++row)
    for (int col = 0; col < kTile; ++col) {
      P p{(col + 0.5f - kPad) / half - 1, 1 - (row + 0.5f - kPad) / half};
      px[static_cast<size_t>(row) * kTile + col] = Encode(sdf(p) * half);
    }
  atlas_.Write(s.region, px.data(), kTile);
  atlas_.Uv(s.region, s.u0, s.v0, s.u1, s.v1);
  s.padFraction = static_cast<float>(kPad) / kTile;
  return &(shapes_[name] = s);
}

const UiShapes::Shape* UiShapes::Find(std::string_view name) {
  if (auto it = shapes_.find(std::string(name)); it != shapes_.end()) return &it->second;
  // Icons are drawn when a sprite first names them: most screens show few, and drawing them all
  // would hold up the first frame.
  for (auto& [icon, sdf] : Icons())
    if (icon == name) return Draw(icon, sdf);
  if (auto* registered = Ui::Shapes::Find(name)) return Draw(std::string(name), *registered);
  return nullptr;
}

const std::vector<std::string>& UiShapes::Names() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n;
    for (auto& icon : Icons()) n.push_back(icon.first);
    n.emplace_back("rounded");
    return n;
  }();
  return names;
}

}  // namespace Engine::Gfx
