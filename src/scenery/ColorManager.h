#pragma once
// The colour themes of the tunnel. A theme change recolours fog, camera background, the shared
// section and obstacle materials and the backdrop sprite together, at once, so every ring on
// screen changes in the same frame.

#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace Engine {
class Camera;
class SpriteRenderer;
struct Material;
}  // namespace Engine

namespace Korvanta {

class ColorManager : public Engine::Component {
 public:
  std::vector<Engine::Color> BackgroundColors;  // fog and camera background; one per theme
  std::vector<Engine::Color> SphereColor;       // section material and backdrop sprite
  std::vector<Engine::Color> ObstacleColor;     // obstacle material
  Engine::Camera* MainCamera = nullptr;
  std::shared_ptr<Engine::Material> SectionMaterial;
  std::shared_ptr<Engine::Material> ObstacleMaterial;
  Engine::SpriteRenderer* GradientMaterial = nullptr;  // the backdrop sprite
  int colorIndex = 0;                                  // the first theme shown, then a running count of changes

  void Start() override;
  void NextColor();
  void SetColor(int colorId);
  [[nodiscard]] int ThemeCount() const { return static_cast<int>(BackgroundColors.size()); }
};

}  // namespace Korvanta
