#pragma once
// What the two result screens (game over, level complete) have in common: the score and gems
// texts, the new-best badge, the level bar that animates from progressStart to progressEnd and
// then reports its end (and a full bar) once per render, the call-to-action button with its
// countdown ring, the no-thanks group that gives way to continue, and the gems counted down on
// screen. Each screen keeps its own render, presses and way of handing the gems over.

#include <string>

#include "core/RenderOptions.h"
#include "core/Routine.h"
#include "screens/ScreenBase.h"

namespace Canvases {

class ResultScreen : public ScreenBase {
 public:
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

  void SetScore(int score);
  void SetGems(int gems);
  void SetTitle(const std::string& title);
  void SetProgress(const std::string& start, const std::string& end, const std::string& level,
                   const std::string& nextLevel);
  // A tap during the gem count-down: the count ends at once (the text shows 0) and the gems are
  // handed over now, once; the running count-down then stops without handing them over again.
  void FinishGivingGems();
  // The player leaving before the level bar has filled up to a level won: the bar stands full at
  // once and reports it as its animation would have, once per render. True when this filled it,
  // so that a level won is still celebrated on a screen left early.
  bool FinishProgress();

 protected:
  ResultScreen() : ScreenBase(Engine::kUpdate) {}

  // Parts at the paths both screens use.
  void FindCtaButton();
  void FindProgressBar();  // and hides it
  // The groups "NoThanks" (button "Button") and "Continue" (button at continuePath), both hidden.
  void FindButtonGroups(std::string_view continuePath);
  void FindNewBest() { newBest = Part("FinalScores/NewBest"); }

  // The start of every render.
  void BeginRender();
  // An offer with a countdown: the length parsed from `seconds`, its clock at 0, "NoThanks" in
  // place of "Continue" until the offer times out or is taken.
  void StartOffer(const std::string& seconds, int& length, float& elapsed, Korvanta::Event& timeEnd,
                  Korvanta::Event& taken);
  // SetProgress when all four progress keys are present.
  void ReadProgress(const Korvanta::RenderOptions& options);
  // The badge shows only for "NewBest" with the flag true.
  void ShowNewBest(const Korvanta::RenderOptions& options);

  // One frame of the level bar. True while it animates, when nothing else may happen this frame;
  // once it has ended, raises its end (and full) events, once per render.
  bool AnimateProgress(float dt);
  // One frame of an offer's ring: true when the ring advanced.
  static bool TickRing(Engine::GameObject* button, Engine::Ui::Image* ring, int length, float& elapsed, float dt);
  // The offer's time-out, once its ring has emptied: true when the button was still shown.
  static bool TimeOut(Engine::GameObject* button, Korvanta::Event& timeEnd);

  void ShowGroups(bool noThanks);
  void SwapGroups() { ShowGroups(false); }
  void CtaPressed();
  virtual void NoThanksPressed() = 0;
  virtual void ContinuePressed() = 0;

  // With no gems, raises OnGiveGemsEnded at once and returns false; otherwise raises
  // OnGivingGems and starts the count-down, which raises OnGiveGemsEnded at its end when
  // `countDownEndsHandOver`.
  bool StartGivingGems(bool countDownEndsHandOver);

 private:
  // Shows n, n - 1, ..., 0, each for gemsCountDownSpeed seconds.
  Korvanta::Routine CountDownGems(int n, bool raiseEnded);

  Engine::RoutineId countDown_ = 0;  // the gem count-down while it runs
  bool countDownRaisesEnded_ = false;
  Engine::GameObject* noThanksGroup_ = nullptr;
  Engine::GameObject* continueGroup_ = nullptr;
};

}  // namespace Canvases
