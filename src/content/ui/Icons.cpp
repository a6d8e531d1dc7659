#include "content/ui/Icons.h"

#include <algorithm>
#include <mutex>

#include "engine/ui/Shapes.h"

namespace Korvanta::Content {

using Engine::Ui::Shapes;
using P = Engine::Ui::ShapePoint;
using namespace Engine::Ui::Outline;

namespace {
void AddIcons() {
  Shapes::Register("gem", [](P p) {
    float body = Polygon(p, {{-0.62f, 0.62f}, {0.62f, 0.62f}, {1, 0.18f}, {0, -0.95f}, {-1, 0.18f}});
    float facets =
        Union({Capsule(p, {-0.9f, 0.18f}, {0.9f, 0.18f}, 0.045f), Capsule(p, {-0.3f, 0.18f}, {0, -0.8f}, 0.045f),
               Capsule(p, {0.3f, 0.18f}, {0, -0.8f}, 0.045f)});
    return Cut(body, facets);
  });
  Shapes::Register("plane", [](P p) {
    return Union(
        {Capsule(p, {0, -0.8f}, {0, 0.82f}, 0.14f),
         Polygon(p, {{0, 0.38f}, {0.96f, -0.12f}, {0.96f, -0.32f}, {0, -0.08f}, {-0.96f, -0.32f}, {-0.96f, -0.12f}}),
         Polygon(p, {{0, -0.55f}, {0.42f, -0.82f}, {0.42f, -0.97f}, {0, -0.84f}, {-0.42f, -0.97f}, {-0.42f, -0.82f}})});
  });
  Shapes::Register("chest", [](P p) {
    float body = Box(p, {0, -0.38f}, {0.88f, 0.46f}) - 0.06f;
    // The lid: a flat-topped dome over the body, with a gap between them.
    float lid = std::max(Box(p, {0, 0.34f}, {0.9f, 0.3f}) - 0.04f, Circle(p, {0, -0.9f}, 1.62f));
    float gap = Box(p, {0, 0.03f}, {1.1f, 0.045f});
    float straps = Union({Box(p, {-0.55f, 0}, {0.035f, 1.1f}), Box(p, {0.55f, 0}, {0.035f, 1.1f})});
    float plate = Box(p, {0, -0.02f}, {0.17f, 0.22f}) - 0.03f;
    float keyhole = Union({Circle(p, {0, 0.02f}, 0.06f), Box(p, {0, -0.1f}, {0.025f, 0.09f})});
    float chest = Cut(Cut(Union({body, lid}), gap), straps);
    return Union({chest, Cut(plate, keyhole)});
  });
}

}  // namespace

void RegisterIcons() {
  // Once per process: every world registers its scenes, on whichever thread it runs, and the
  // table is then only read.
  static std::once_flag once;
  std::call_once(once, AddIcons);
}

}  // namespace Korvanta::Content
