#include "scenery/KRVAnimateColors.h"

#include "engine/GameObject.h"
#include "engine/Rendering.h"
#include "engine/World.h"

namespace Korvanta {

void KRVAnimateColors::Start() {
  if (colorList.empty()) return;
  if (randomStartColor) colorIndex = world().random().Range(0, static_cast<int>(colorList.size()) - 1);
  SetColor(colorIndex);
}

void KRVAnimateColors::SetColor(int setValue) {
  if (setValue < 0 || setValue >= static_cast<int>(colorList.size())) return;
  const Engine::Color& c = colorList[static_cast<size_t>(setValue)];
  if (auto* text = GetComponent<Engine::TextMesh>()) text->color = c;
  if (auto* sprite = GetComponent<Engine::SpriteRenderer>()) sprite->color = c;
  if (auto* mesh = GetComponent<Engine::MeshRenderer>()) mesh->material().color = c;
}

void KRVAnimateColors::Update() {
  if (colorList.empty()) return;
  if (isPaused) {
    SetColor(colorIndex);
    return;
  }
  float dt = world().deltaTime();
  int last = static_cast<int>(colorList.size()) - 1;
  if (changeTime > 0) {
    if (changeTimeCount > 0) {
      changeTimeCount -= dt;
    } else {
      changeTimeCount = changeTime;
      if (colorIndex < last)
        colorIndex += 1;
      else if (isLooping)
        colorIndex = 0;
    }
  }
  if (colorIndex < 0 || colorIndex > last) return;
  if (auto* mesh = GetComponent<Engine::MeshRenderer>()) {
    Engine::Material& m = mesh->material();
    m.color = Engine::Color::Lerp(m.color, colorList[static_cast<size_t>(colorIndex)], changeSpeed * dt);
  }
}

}  // namespace Korvanta
