#include "utilities/KRVStageSelector.h"

#include <algorithm>
#include <cmath>

#include "core/Numbers.h"
#include "core/Settings.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Korvanta {

float KRVStageSelector::StoredHighScore(float stored) {
  // A score is never negative nor beyond the 32-bit limit; a damaged save (NaN, -5, Inf) shows
  // as the nearest score there can be, not as "nan" or a minus sign.
  constexpr float kMaxScore = 2147483520.0f;  // the largest float not above the 32-bit limit
  // NaN needs its own test: it is not below 0, and fmin would drop it in favour of the other
  // argument, turning a damaged score into the highest one.
  if (std::isnan(stored) || stored < 0) return 0;
  return std::fmin(stored, kMaxScore);
}

int KRVStageSelector::StarsFor(float highscore) const {
  if (scoreForStar <= 0 || !std::isfinite(highscore)) return 0;
  // With 100 points a star and at most 3 stars, 250 gives 2 and 950 gives 9, cut to 3. The limit
  // is applied while the value is still a double, so a huge quotient is never cast to int.
  const double stars = std::floor(static_cast<double>(highscore) / scoreForStar);
  if (stars < 0) return 0;
  return stars > maximumStars ? maximumStars : static_cast<int>(stars);
}

void KRVStageSelector::Start() {
  if (auto* text = starTextObject.get()) text->text = startText;
  if (auto* b = buttonNextStage.get()) b->onClick.AddListener(this, &KRVStageSelector::NextStage);
  if (auto* b = buttonPrevStage.get()) b->onClick.AddListener(this, &KRVStageSelector::PrevStage);
  if (auto* b = buttonStartGame.get()) b->onClick.AddListener(this, &KRVStageSelector::StartGame);
  if (auto* bar = starBar.get()) starBarSize = bar->sizeDelta;
  for (index = 0; index < static_cast<int32_t>(stages.size()); ++index) {
    Stage& stage = stages[static_cast<size_t>(index)];
    stage.highscore = StoredHighScore(world().settings().GetFloat(StoredKeys::kStageHighScore.For(stage.sceneName),
                                                                  StoredKeys::kStageHighScore.FloatFallback()));
    totalStars += StarsFor(stage.highscore);
  }
  currentStage = world().settings().GetInt(stageSettingsKey, currentStage);
  ChangeStage(0);
}

void KRVStageSelector::OnDestroy() {
  if (auto* b = buttonNextStage.get()) b->onClick.RemoveListener(this, &KRVStageSelector::NextStage);
  if (auto* b = buttonPrevStage.get()) b->onClick.RemoveListener(this, &KRVStageSelector::PrevStage);
  if (auto* b = buttonStartGame.get()) b->onClick.RemoveListener(this, &KRVStageSelector::StartGame);
}

void KRVStageSelector::ChangeStage(int changeValue) {
  if (stages.empty()) return;
  const int last = static_cast<int>(stages.size()) - 1;
  // A stored stage from a longer list, or a wild one, lands on a real stage.
  const long long next = static_cast<long long>(currentStage) + changeValue;
  currentStage = next > last ? 0 : (next < 0 ? last : static_cast<int32_t>(next));
  world().settings().SetInt(stageSettingsKey, currentStage);

  const Stage& stage = stages[static_cast<size_t>(currentStage)];
  const int stars = StarsFor(stage.highscore);
  if (auto* bar = starBar.get()) {
    const float width =
        maximumStars > 0 ? starBarSize.x / static_cast<float>(maximumStars) * static_cast<float>(stars) : 0;
    bar->sizeDelta = Engine::Vec2(width, starBarSize.y);
  }
  if (auto* text = highScoreText.get()) text->text = Engine::Numbers::FormatFloat(stage.highscore);
  auto* start = buttonStartGame.get();
  auto* label = starTextObject.get();
  if (totalStars < stage.starsToUnlock) {
    if (start) start->interactable = false;
    if (label) label->text = "GET " + std::to_string(stage.starsToUnlock - totalStars) + " STARS";
  } else {
    if (start) start->interactable = true;
    if (label) label->text = stage.stageName;
  }
}

void KRVStageSelector::StartGame() {
  if (stages.empty()) return;
  // currentStage is a public field that can change without ChangeStage, so it is clamped again
  // before indexing.
  const Stage& stage =
      stages[static_cast<size_t>(std::clamp<int32_t>(currentStage, 0, static_cast<int32_t>(stages.size()) - 1))];
  if (stage.highscore > -1) world().LoadScene(stage.sceneName);
}

}  // namespace Korvanta
