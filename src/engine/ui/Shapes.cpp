#include "engine/ui/Shapes.h"

namespace Engine::Ui {

std::vector<std::pair<std::string, ShapeOutline>>& Shapes::Table() {
  static std::vector<std::pair<std::string, ShapeOutline>> table;
  return table;
}

void Shapes::Register(std::string name, ShapeOutline outline) {
  for (auto& [n, o] : Table())
    if (n == name) {
      o = std::move(outline);
      return;
    }
  Table().emplace_back(std::move(name), std::move(outline));
}

const ShapeOutline* Shapes::Find(std::string_view name) {
  for (auto& [n, o] : Table())
    if (n == name) return &o;
  return nullptr;
}

namespace Outline {

float Polygon(ShapePoint p, const std::vector<ShapePoint>& v) {
  float d = Dot(p - v[0], p - v[0]), s = 1;
  for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
    ShapePoint e = v[j] - v[i], w = p - v[i];
    ShapePoint b = w - e * std::clamp(Dot(w, e) / Dot(e, e), 0.0f, 1.0f);
    d = std::min(d, Dot(b, b));
    bool c0 = p.y >= v[i].y, c1 = p.y<v[j].y, c2 = e.x * w.y> e.y * w.x;
    if ((c0 && c1 && c2) || (!c0 && !c1 && !c2)) s = -s;
  }
  return s * std::sqrt(d);
}

ShapePoint Rotate(ShapePoint p, float degrees) {
  float r = degrees * 3.14159265f / 180, c = std::cos(r), s = std::sin(r);
  return {c * p.x - s * p.y, s * p.x + c * p.y};
}

}  // namespace Outline

}  // namespace Engine::Ui
