#pragma once
// The strip at the top of the screen: the best score and the gems.

#include "core/Event.h"
#include "core/RenderOptions.h"
#include "core/Routine.h"
#include "screens/ScreenBase.h"

namespace Canvases {

class TopPanel : public ScreenBase {
 public:
  Engine::Ui::Text* highScoreText = nullptr;
  Engine::Ui::Text* gemsText = nullptr;
  float gemsBoostSpeed = 0;  // seconds between two steps of BoostGems; a layout value
  // Raised after every Render: the controller renders the panel with the balance (at start and at
  // a run's gem summary), so the layout can caption the number as the balance.
  Korvanta::Event OnRendered;

  // Keys "HighScore", "Gems".
  void Render(const Korvanta::RenderOptions& options);
  void SetHighScore(int score);
  void SetGems(int gems);
  // Counts the shown gems up by one a step, `gems` steps, each step reading the text afresh.
  void BoostGems(int gems);

 protected:
  void Create() override;

 private:
  Korvanta::Routine BoostGemsIterator(int gems);
};

}  // namespace Canvases
