#include "platform/render/UiShapes.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>

namespace Engine::Gfx {

namespace {

struct P {
  float x, y;
};
P operator-(P a, P b) { return {a.x - b.x, a.y - b.y}; }
P operator*(P a, float k) { return {a.x * k, a.y * k}; }
float Dot(P a, P b) { return a.x * b.x + a.y * b.y; }
float Len(P a) { return std::sqrt(Dot(a, a)); }

// Signed distances, negative inside, in the icon's unit box (-1..1, y up).
float Circle(P p, P c, float r) { return Len(p - c) - r; }
float Box(P p, P c, P half) {
  P d{std::abs(p.x - c.x) - half.x, std::abs(p.y - c.y) - half.y};
  P o{std::max(d.x, 0.0f), std::max(d.y, 0.0f)};
  return Len(o) + std::min(std::max(d.x, d.y), 0.0f);
}
float Capsule(P p, P a, P b, float r) {
  P pa = p - a, ba = b - a;
  float h = std::clamp(Dot(pa, ba) / Dot(ba, ba), 0.0f, 1.0f);
  return Len(pa - ba * h) - r;
}
float Polygon(P p, const std::vector<P>& v) {
  float d = Dot(p - v[0], p - v[0]), s = 1;
  for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
    P e = v[j] - v[i], w = p - v[i];
    P b = w - e * std::clamp(Dot(w, e) / Dot(e, e), 0.0f, 1.0f);
    d = std::min(d, Dot(b, b));
    bool c0 = p.y >= v[i].y, c1 = p.y<v[j].y, c2 = e.x * w.y> e.y * w.x;
    if ((c0 && c1 && c2) || (!c0 && !c1 && !c2)) s = -s;
  }
  return s * std::sqrt(d);
}
float Polygon(P p, std::initializer_list<P> pts) { return Polygon(p, std::vector<P>(pts)); }
float Union(std::initializer_list<float> ds) { return std::min(ds); }
float Cut(float a, float b) { return std::max(a, -b); }
P Rotate(P p, float deg) {
  float r = deg * 3.14159265f / 180, c = std::cos(r), s = std::sin(r);
  return {c * p.x - s * p.y, s * p.x + c * p.y};
}

// Ten corners at 36 degree steps, starting at the top and alternating between radius 1 and 0.44.
// The shift of 0.06 centres the star better, as its lower tips reach only to about -0.81.
float Star(P p) {
  std::vector<P> v;
  for (int i = 0; i < 10; ++i) {
    float a = 3.14159265f * (0.5f + i * 0.2f), r = i % 2 ? 0.44f : 1.0f;
    v.push_back({r * std::cos(a), r * std::sin(a) - 0.06f});
  }
  return Polygon(p, v);
}

using Sdf = std::function<float(P)>;

const std::vector<std::pair<std::string, Sdf>>& Icons() {
  static const std::vector<std::pair<std::string, Sdf>> icons = {
      {"circle", [](P p) { return Len(p) - 1; }},
      {"ring", [](P p) { return std::abs(Len(p) - 0.86f) - 0.14f; }},
      {"gem",
       [](P p) {
         float body = Polygon(p, {{-0.62f, 0.62f}, {0.62f, 0.62f}, {1, 0.18f}, {0, -0.95f}, {-1, 0.18f}});
         float facets =
             Union({Capsule(p, {-0.9f, 0.18f}, {0.9f, 0.18f}, 0.045f), Capsule(p, {-0.3f, 0.18f}, {0, -0.8f}, 0.045f),
                    Capsule(p, {0.3f, 0.18f}, {0, -0.8f}, 0.045f)});
         return Cut(body, facets);
       }},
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
      {"plane",
       [](P p) {
         return Union(
             {Capsule(p, {0, -0.8f}, {0, 0.82f}, 0.14f),
              Polygon(p,
                      {{0, 0.38f}, {0.96f, -0.12f}, {0.96f, -0.32f}, {0, -0.08f}, {-0.96f, -0.32f}, {-0.96f, -0.12f}}),
              Polygon(
                  p,
                  {{0, -0.55f}, {0.42f, -0.82f}, {0.42f, -0.97f}, {0, -0.84f}, {-0.42f, -0.97f}, {-0.42f, -0.82f}})});
       }},
      {"chest",
       [](P p) {
         float body = Box(p, {0, -0.38f}, {0.88f, 0.46f}) - 0.06f;
         // The lid: a flat-topped dome over the body, with a gap between them.
         float lid = std::max(Box(p, {0, 0.34f}, {0.9f, 0.3f}) - 0.04f, Circle(p, {0, -0.9f}, 1.62f));
         float gap = Box(p, {0, 0.03f}, {1.1f, 0.045f});
         float straps = Union({Box(p, {-0.55f, 0}, {0.035f, 1.1f}), Box(p, {0.55f, 0}, {0.035f, 1.1f})});
         float plate = Box(p, {0, -0.02f}, {0.17f, 0.22f}) - 0.03f;
         float keyhole = Union({Circle(p, {0, 0.02f}, 0.06f), Box(p, {0, -0.1f}, {0.025f, 0.09f})});
         float chest = Cut(Cut(Union({body, lid}), gap), straps);
         return Union({chest, Cut(plate, keyhole)});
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

// Stores the edge as 128, with larger values inside. A point kPad texels outside gives 0 and one
// half as far gives 64; at kPad texels inside the sum is 256, which the clamp brings to 255.
uint8_t Encode(float texels) {
  float v = 128.0f - texels * (128.0f / UiShapes::kPad);
  return static_cast<uint8_t>(std::clamp(v, 0.0f, 255.0f));
}

}  // namespace

UiShapes::UiShapes(Atlas& atlas) {
  std::vector<uint8_t> px(static_cast<size_t>(kTile * kTile));
  const float inner = kTile - 2.0f * kPad, half = inner * 0.5f;
  for (auto& [name, sdf] : Icons()) {
    for (int row = 0; row < kTile; ++row)
      for (int col = 0; col < kTile; ++col) {
        P p{(col + 0.5f - kPad) / half - 1, 1 - (row + 0.5f - kPad) / half};
        px[static_cast<size_t>(row * kTile + col)] = Encode(sdf(p) * half);
      }
    Shape s;
    s.region = atlas.Allocate(kTile, kTile);
    atlas.Write(s.region, px.data(), kTile);
    atlas.Uv(s.region, s.u0, s.v0, s.u1, s.v1);
    s.padFraction = static_cast<float>(kPad) / kTile;
    shapes_[name] = s;
  }
  // The rounded rectangle: corners of kCorner texels, a two-texel straight middle.
  constexpr int t = kRoundedTile;
  std::vector<uint8_t> rp(static_cast<size_t>(t * t));
  const float c = t * 0.5f, h = c - kPad;
  for (int row = 0; row < t; ++row)
    for (int col = 0; col < t; ++col) {
      P p{col + 0.5f - c, row + 0.5f - c};
      float d = Box(p, {0, 0}, {h - kCorner, h - kCorner}) - kCorner;
      rp[static_cast<size_t>(row * t + col)] = Encode(d);
    }
  Shape s;
  s.region = atlas.Allocate(t, t);
  atlas.Write(s.region, rp.data(), t);
  atlas.Uv(s.region, s.u0, s.v0, s.u1, s.v1);
  s.nineSlice = true;
  s.padFraction = static_cast<float>(kPad) / t;
  shapes_["rounded"] = s;
}

const UiShapes::Shape* UiShapes::Find(std::string_view name) const {
  auto it = shapes_.find(std::string(name));
  return it == shapes_.end() ? nullptr : &it->second;
}

const std::vector<std::string>& UiShapes::Names() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n;
    for (auto& icon : Icons()) n.push_back(icon.first);
    // Added by hand because the constructor makes it and Icons() does not list it.
    n.emplace_back("rounded");
    return n;
  }();
  return names;
}

}  // namespace Engine::Gfx
