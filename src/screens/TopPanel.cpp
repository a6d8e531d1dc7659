#include "screens/TopPanel.h"

#include "engine/ui/Text.h"

namespace Canvases {

using Korvanta::RenderOptions;

void TopPanel::Create() {
  highScoreText = TextAt("Highscore/Text");
  gemsText = TextAt("Gems/Text");
}

void TopPanel::Render(const RenderOptions& options) {
  Show();
  if (auto* v = options.Find("HighScore")) SetHighScore(RenderOptions::ParseInt(*v));
  if (auto* v = options.Find("Gems")) SetGems(RenderOptions::ParseInt(*v));
}

void TopPanel::SetHighScore(int score) { SetText(highScoreText, RenderOptions::FormatInt(score)); }
void TopPanel::SetGems(int gems) { SetText(gemsText, RenderOptions::FormatInt(gems)); }

void TopPanel::BoostGems(int gems) { StartRoutine(BoostGemsIterator(gems)); }

Korvanta::Routine TopPanel::BoostGemsIterator(int gems) {
  for (int counter = gems; counter > 0; --counter) {
    long long shown = RenderOptions::ParseInt(GetText(gemsText));
    SetText(gemsText, RenderOptions::FormatInt(shown + 1));
    co_await Engine::WaitForSeconds{gemsBoostSpeed};
  }
}

}  // namespace Canvases
