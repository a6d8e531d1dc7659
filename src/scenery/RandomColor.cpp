#include "scenery/RandomColor.h"

#include "engine/GameObject.h"
#include "engine/Rendering.h"
#include "engine/World.h"

namespace Korvanta {

void RandomColor::Start() {
  auto& rnd = world().random();
  for (auto* child : gameObject()->children()) {
    auto* renderer = child->GetComponent<Engine::MeshRenderer>();
    // Drawn before the renderer check, so a child without one still uses three draws and later
    // colours do not shift.
    float r = rnd.Value();
    float g = rnd.Value();
    float b = rnd.Value();
    if (!renderer) continue;
    Engine::MaterialPropertyBlock block;
    Engine::Color c(r, g, b, 1);
    block.SetColor("_MainColor", c);
    block.SetColor("_AmbinetColor", c);
    renderer->SetPropertyBlock(block);
  }
}

}  // namespace Korvanta
