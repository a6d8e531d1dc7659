#include "utilities/KRVSelectButton.h"

#include "engine/GameObject.h"
#include "engine/ui/EventSystem.h"

namespace Korvanta {

void KRVSelectButton::OnEnable() {
  auto* events = Engine::Ui::EventSystem::Current(world());
  if (events && selectedButton) events->SetSelectedGameObject(selectedButton.get());
}

}  // namespace Korvanta
