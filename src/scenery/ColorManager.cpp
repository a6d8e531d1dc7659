#include "scenery/ColorManager.h"

#include "engine/Rendering.h"
#include "engine/World.h"

namespace Korvanta {

namespace {
// A list shorter than the background list repeats its entries; an empty one leaves its
// target alone.
const Engine::Color* Pick(const std::vector<Engine::Color>& list, int id) {
  if (list.empty()) return nullptr;
  return &list[static_cast<size_t>(id) % list.size()];
}
}  // namespace

void ColorManager::Start() { SetColor(colorIndex); }

void ColorManager::NextColor() {
  colorIndex += 1;
  int n = ThemeCount();
  if (n == 0) return;
  // The remainder keeps the sign of the count: with 4 themes, 5 gives 1, while -3 stays -3 and is
  // lifted to 1.
  int id = colorIndex % n;
  SetColor(id < 0 ? id + n : id);
}

void ColorManager::SetColor(int colorId) {
  // Pick converts the index to an unsigned type, so negatives must stop here.
  if (colorId < 0) return;
  if (const auto* background = Pick(BackgroundColors, colorId)) {
    world().renderSettings().fogColor = *background;
    if (MainCamera) MainCamera->backgroundColor = *background;
  }
  const auto* sphere = Pick(SphereColor, colorId);
  if (sphere && SectionMaterial) SectionMaterial->color = *sphere;
  if (const auto* obstacle = Pick(ObstacleColor, colorId); obstacle && ObstacleMaterial)
    ObstacleMaterial->color = *obstacle;
  if (sphere && GradientMaterial) GradientMaterial->color = *sphere;
}

}  // namespace Korvanta
