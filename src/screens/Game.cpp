#include "screens/Game.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Canvases {

using Korvanta::RenderOptions;

void Game::Create() {
  scoreText = TextAt("Score/Text");
  progressBar = Part("ProgressBar");
  progressLevelText = TextAt("ProgressBar/BarBg/lvlCurrent");
  progressNextLevelText = TextAt("ProgressBar/BarBg/lvlNext");
  progressFill = ImageAt("ProgressBar/BarBg/Fill");
  SetShown(progressBar, false);
}

void Game::Render(const RenderOptions& options) {
  Show();
  if (auto* score = options.Find("Score")) SetScore(RenderOptions::ParseInt(*score));
  auto* level = options.Find("progressLevel");
  auto* next = options.Find("progressNextLevel");
  // Both level keys are needed to bring up the bar; with one missing, it stays as it was.
  if (level && next) SetProgress(*level, *next);
}

void Game::SetScore(int score) { SetText(scoreText, RenderOptions::FormatInt(score)); }

void Game::SetProgress(const std::string& level, const std::string& nextLevel) {
  SetShown(progressBar, true);
  SetText(progressLevelText, level);
  SetText(progressNextLevelText, nextLevel);
}

void Game::UpdateProgress(int total, int current) {
  // The casts keep this from being a whole-number division: 3 of 4 gives 0.75, not 0.
  SetFill(progressFill, total > 0 ? static_cast<float>(current) / static_cast<float>(total) : 0.0f);
}

}  // namespace Canvases
