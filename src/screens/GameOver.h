#pragma once
// The screen at the end of a run: the revive offer (a button with a countdown ring, and no
// thanks that gives way to continue), and the result (title, score, gems, new-best badge, a level
// bar that fills from where the level stood to where it stands now, and the gem-doubling offer
// with its own ring). On the final press it can count the run's gems down before reporting that
// they have been handed over. It never closes itself.

#include <string>

#include "core/RenderOptions.h"
#include "core/Routine.h"
#include "screens/ScreenBase.h"

namespace Canvases {

class GameOver : public ScreenBase {
 public:
  GameOver() : ScreenBase(Engine::kUpdate) {}

  Engine::Ui::Text* title = nullptr;
  Engine::GameObject* ctaButton = nullptr;
  Engine::Ui::Image* ctaButtonFill = nullptr;
  int ctaButtonTime = 0;
  float ctaButtonStartTime = 0;
  Engine::GameObject* scoreObject = nullptr;
  Engine::Ui::Text* scoreText = nullptr;
  Engine::GameObject* gemsObject = nullptr;
  Engine::Ui::Text* gemsText = nullptr;
  Engine::GameObject* progressBar = nullptr;
  Engine::Ui::Text* progressLevelText = nullptr;
  Engine::Ui::Text* progressNextLevelText = nullptr;
  Engine::Ui::Image* progressFill = nullptr;
  float progressStart = 0;
  float progressEnd = 0;
  float progressT = 0;
  Engine::Ui::Button* continueButton = nullptr;
  int gems = 0;
  Engine::GameObject* reviveButton = nullptr;
  Engine::Ui::Image* reviveButtonFill = nullptr;
  int reviveButtonTime = 0;
  float reviveButtonStartTime = 0;
  Engine::GameObject* newBest = nullptr;
  bool OnProgressAnimationEndInvoked = false;
  bool onProgressFullInvoked = false;
  Engine::Ui::Button* noThanksButton = nullptr;
  Engine::GameObject* bgSun = nullptr;
  bool shouldGiveGems = false;
  float progressBarAnimationSpeed = 0.75f;
  float gemsCountDownSpeed = 0.1f;
  float afterConttinueDelay = 1.5f;  // not read by this screen

  Korvanta::Event OnGiveGemsEnded;
  Korvanta::Event OnCtaButtonClicked;
  Korvanta::Event OnContinueButtonClicked;
  Korvanta::Event OnContinueButtonWithGemsClicked;
  Korvanta::Event OnCtaButtonTimeEnd;
  Korvanta::Event OnProgressFull;
  Korvanta::Event OnProgressAnimationEnd;
  Korvanta::Event OnReviveButtonClicked;
  Korvanta::Event OnReviveButtonTimeEnd;
  Korvanta::IntEvent OnGivingGems;
  Korvanta::Event OnNoThanksButtonClicked;
  Korvanta::Event OnNoThanksButtonWithGemsClicked;

  // Keys "CtaButtonTime", "ReviveButtonTime", "Score", "Gems", "Title", "ShouldGiveGems", the four
  // progress keys and "NewBest".
  void Render(const Korvanta::RenderOptions& options);
  void SetScore(int score);
  void SetGems(int gems);
  void SetTitle(const std::string& title);
  void SetProgress(const std::string& start, const std::string& end, const std::string& level,
                   const std::string& nextLevel);
  void GiveGems();

  void Update() override;

 protected:
  void Create() override;

 private:
  void CtaPressed();
  void NoThanksPressed();
  void ContinuePressed();
  void RevivePressed() { OnReviveButtonClicked.Invoke(); }
  void SwapGroups();
  Korvanta::Routine CountDownGems(int n);

  Engine::GameObject* finalScores_ = nullptr;
  Engine::GameObject* noThanksGroup_ = nullptr;
  Engine::GameObject* continueGroup_ = nullptr;
};

}  // namespace Canvases
