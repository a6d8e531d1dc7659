#pragma once
// Pages through stages, shows each one's stars and high score, and loads a stage's scene once
// enough stars have been earned over all stages.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "stored/StoredKeys.h"
#include "utilities/Stage.h"

namespace Engine::Ui {
class Button;
class RectTransform;
class Text;
}  // namespace Engine::Ui

namespace Korvanta {

class KRVStageSelector : public Engine::Component {
 public:
  Engine::Weak<Engine::Ui::Text> highScoreText;
  int32_t currentStage = 0;
  std::string stageSettingsKey = StoredKeys::kCurrentStage.name;
  std::vector<Stage> stages;
  Engine::Weak<Engine::Ui::Button> buttonNextStage, buttonPrevStage, buttonStartGame;
  Engine::Weak<Engine::Ui::Text> starTextObject;
  std::string startText;
  int32_t scoreForStar = 100;
  int32_t maximumStars = 3;
  int32_t totalStars = 0;
  Engine::Weak<Engine::Ui::RectTransform> starBar;
  Engine::Vec2 starBarSize{0, 0};
  int32_t index = 0;

  void Start() override;
  void OnDestroy() override;
  // Moves by `changeValue` stages, wrapping at both ends, stores the stage and refreshes.
  void ChangeStage(int changeValue);
  void StartGame();

  // A stage high score as read from the stored settings: within 0 and the 32-bit limit.
  [[nodiscard]] static float StoredHighScore(float stored);
  // Stars a high score earns: whole multiples of scoreForStar, at most maximumStars.
  [[nodiscard]] int StarsFor(float highscore) const;

  KRV_MESSAGES(KRVStageSelector, KRV_MESSAGE(KRVStageSelector, ChangeStage), KRV_MESSAGE(KRVStageSelector, StartGame))

 private:
  void NextStage() { ChangeStage(1); }
  void PrevStage() { ChangeStage(-1); }
};

}  // namespace Korvanta
