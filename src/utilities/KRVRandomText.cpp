/*
 * Replaces the string of the Text on the same object once, at start, and leaves it as it is when
 * the list is empty or there is no Text.
 */
#include "utilities/KRVRandomText.h"

#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/ui/Text.h"

namespace Korvanta {

void KRVRandomText::Start() {
  if (textList.empty()) return;
  auto* text = GetComponent<Engine::Ui::Text>();
  if (!text) return;
  const int last = static_cast<int>(textList.size()) - 1;
  text->text = textList[static_cast<size_t>(world().random().Range(0, last))];
}

}  // namespace Korvanta
