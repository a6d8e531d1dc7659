#pragma once
// A result screen for a completed level, shown by the demo: score, gems, new-best badge, a level
// bar, a call-to-action button with a countdown ring, and no thanks that gives way to continue.
// Handing the gems over runs a count-down beside a timer that reports the end.

#include <string>

#include "core/RenderOptions.h"
#include "core/Routine.h"
#include "screens/ScreenBase.h"

namespace Canvases {

class LevelComplete : public ScreenBase {
 public:
  LevelComplete() : ScreenBase(Engine::kUpdate) {}

  Engine::Ui::Text* title = nullptr;
  Engine::GameObject* ctaButton = nullptr;
  Engine::Ui::Image* ctaButtonFill = nullptr;
  int ctaButtonTime = 0;
  float ctaButtonStartTime = 0;
  Engine::Ui::Text* scoreText = nullptr;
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
  Engine::GameObject* newBest = nullptr;
  bool OnProgressAnimationEndInvoked = false;
  bool onProgressFullInvoked = false;
  Engine::Ui::Button* noThanksButton = nullptr;
  float progressBarAnimationSpeed = 0.75f;
  float gemsCountDownSpeed = 0.1f;
  float afterConttinueDelay = 1.5f;

  Korvanta::Event OnGiveGemsEnded;
  Korvanta::Event OnCtaButtonClicked;
  Korvanta::Event OnContinueButtonClicked;
  Korvanta::Event OnCtaButtonTimeEnd;
  Korvanta::Event OnProgressFull;
  Korvanta::Event OnProgressAnimationEnd;
  Korvanta::Event OnNoThanksButtonClicked;
  Korvanta::IntEvent OnGivingGems;

  // Keys "CtaButtonTime", "Score", "Gems", the four progress keys and "NewBest".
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
  void NoThanksPressed() { OnNoThanksButtonClicked.Invoke(); }
  void ContinuePressed() { OnContinueButtonClicked.Invoke(); }
  void SwapGroups();
  Korvanta::Routine CountDownGems(int n);
  Korvanta::Routine GiveGemsDelay(float delay);

  Engine::GameObject* finalScores_ = nullptr;
  Engine::GameObject* noThanksGroup_ = nullptr;
  Engine::GameObject* continueGroup_ = nullptr;
};

}  // namespace Canvases
