#include "utilities/KRVTextByPlatform.h"

#include "engine/GameObject.h"
#include "engine/PlatformInfo.h"
#include "engine/ui/Text.h"

namespace Korvanta {

void KRVTextByPlatform::Start() {
  auto* text = GetComponent<Engine::Ui::Text>();
  if (!text) return;
  switch (Engine::PlatformInfo::Kind()) {
    case Engine::PlatformKind::Desktop:
      text->text = computerText;
      break;
    case Engine::PlatformKind::Phone:
      text->text = mobileText;
      break;
    case Engine::PlatformKind::Console:
      text->text = consoleText;
      break;
    case Engine::PlatformKind::Other:
      break;
  }
}

}  // namespace Korvanta
