#include "utilities/KRVRandomText.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Text.h"

namespace Korvanta {

void KRVRandomText::Start() {
  if (textList.empty()) return;
  auto* text = GetComponent<Engine::Ui::Text>();
  if (!text) return;
  const int last = static_cast<int>(textList.size()) - 1;
  text->text = textList[static_cast<size_t>(world().random().Range(0, last))];
}

}  // namespace Korvanta
