#pragma once
// The heads-up display of a run: the score, and a level progress bar that only the demo shows.

#include <string>

#include "core/RenderOptions.h"
#include "screens/ScreenBase.h"

namespace Canvases {

class Game : public ScreenBase {
 public:
  Engine::Ui::Text* scoreText = nullptr;
  Engine::GameObject* progressBar = nullptr;
  Engine::Ui::Text* progressLevelText = nullptr;
  Engine::Ui::Text* progressNextLevelText = nullptr;
  Engine::Ui::Image* progressFill = nullptr;

  // Keys "Score", "progressLevel", "progressNextLevel".
  void Render(const Korvanta::RenderOptions& options);
  void SetScore(int score);
  void SetProgress(const std::string& level, const std::string& nextLevel);
  // The fill becomes current / total; a total of 0 or less shows an empty bar.
  void UpdateProgress(int total, int current);

 protected:
  void Create() override;
};

}  // namespace Canvases
