/*
 * Hands the chosen button to the current event system each time this is enabled, and does nothing
 * when either is missing.
 */
#include "utilities/KRVSelectButton.h"

#include "platform/GameObject.h"
#include "platform/ui/EventSystem.h"

namespace Korvanta {

void KRVSelectButton::OnEnable() {
  auto* events = Engine::Ui::EventSystem::Current();
  if (events && selectedButton) events->SetSelectedGameObject(selectedButton.get());
}

}  // namespace Korvanta
