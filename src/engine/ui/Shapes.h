#pragma once
// Shapes an image's sprite can name besides the renderer's own (circle, ring, rounded and the
// common icons): the game registers its icons here, each an outline given as a signed distance
// in the unit box (-1..1, y up; negative inside), and the renderer draws one into its atlas the
// first time a sprite names it. Shapes are the process's, like its fonts: every world sees them.
// The building blocks below are the ones the renderer's own icons are made of.

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine::Ui {

struct ShapePoint {
  float x, y;
};
using ShapeOutline = std::function<float(ShapePoint)>;

class Shapes {
 public:
  // Replaces a shape of the same name that the renderer has not drawn yet.
  static void Register(std::string name, ShapeOutline outline);
  // The registered outline of this name, or null.
  [[nodiscard]] static const ShapeOutline* Find(std::string_view name);

 private:
  static std::vector<std::pair<std::string, ShapeOutline>>& Table();
};

namespace Outline {

inline ShapePoint operator-(ShapePoint a, ShapePoint b) { return {a.x - b.x, a.y - b.y}; }
inline ShapePoint operator*(ShapePoint a, float k) { return {a.x * k, a.y * k}; }
inline float Dot(ShapePoint a, ShapePoint b) { return a.x * b.x + a.y * b.y; }
inline float Len(ShapePoint a) { return std::sqrt(Dot(a, a)); }

inline float Circle(ShapePoint p, ShapePoint c, float r) { return Len(p - c) - r; }
inline float Box(ShapePoint p, ShapePoint c, ShapePoint half) {
  ShapePoint d{std::abs(p.x - c.x) - half.x, std::abs(p.y - c.y) - half.y};
  ShapePoint o{std::max(d.x, 0.0f), std::max(d.y, 0.0f)};
  return Len(o) + std::min(std::max(d.x, d.y), 0.0f);
}
inline float Capsule(ShapePoint p, ShapePoint a, ShapePoint b, float r) {
  ShapePoint pa = p - a, ba = b - a;
  float h = std::clamp(Dot(pa, ba) / Dot(ba, ba), 0.0f, 1.0f);
  return Len(pa - ba * h) - r;
}
float Polygon(ShapePoint p, const std::vector<ShapePoint>& v);
inline float Polygon(ShapePoint p, std::initializer_list<ShapePoint> pts) {
  return Polygon(p, std::vector<ShapePoint>(pts));
}
inline float Union(std::initializer_list<float> ds) { return std::min(ds); }
inline float Cut(float a, float b) { return std::max(a, -b); }
ShapePoint Rotate(ShapePoint p, float degrees);

}  // namespace Outline

}  // namespace Engine::Ui
