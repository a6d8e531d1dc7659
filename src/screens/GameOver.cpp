#include "screens/GameOver.h"

#include "platform/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "screens/ProgressAnimation.h"

namespace Canvases {

using Korvanta::RenderOptions;

void GameOver::Create() {
  finalScores_ = Part("FinalScores");
  bgSun = Part("FinalScores/bgSun");
  title = TextAt("Title");
  scoreObject = Part("FinalScores/Score");
  scoreText = TextAt("FinalScores/Score");
  gemsObject = Part("FinalScores/Gems");
  gemsText = TextAt("FinalScores/Gems/Text");
  ctaButton = Part("CtaButton");
  ctaButtonFill = ImageAt("CtaButton/Timer/Fill");
  OnPress(ButtonAt("CtaButton"), this, &GameOver::CtaPressed);
  noThanksButton = ButtonAt("NoThanks/Button");
  noThanksGroup_ = Part("NoThanks");
  OnPress(noThanksButton, this, &GameOver::NoThanksPressed);
  SetShown(noThanksGroup_, false);
  continueButton = ButtonAt("Continue/ButtonContinue");
  continueGroup_ = Part("Continue");
  OnPress(continueButton, this, &GameOver::ContinuePressed);
  SetShown(continueGroup_, false);
  reviveButton = Part("Revive");
  reviveButtonFill = ImageAt("Revive/Panel/fill");
  OnPress(ButtonAt("Revive/ButtonRevive"), this, &GameOver::RevivePressed);
  progressBar = Part("ProgressBar");
  progressLevelText = TextAt("ProgressBar/BarBg/lvlCurrent");
  progressNextLevelText = TextAt("ProgressBar/BarBg/lvlNext");
  progressFill = ImageAt("ProgressBar/BarBg/Fill");
  SetShown(progressBar, false);
  newBest = Part("FinalScores/NewBest");
}

void GameOver::Render(const RenderOptions& options) {
  OnProgressAnimationEndInvoked = false;
  onProgressFullInvoked = false;
  Show();
  ctaButtonTime = 3;
  const std::string* cta = options.Find("CtaButtonTime");
  const std::string* revive = options.Find("ReviveButtonTime");
  if (cta) {
    SetShown(ctaButton, true);
    ctaButtonTime = RenderOptions::ParseInt(*cta);
    ctaButtonStartTime = 0;
    SetShown(noThanksGroup_, true);
    SetShown(continueGroup_, false);
    OnCtaButtonTimeEnd.AddListener(this, &GameOver::SwapGroups);
    OnCtaButtonClicked.AddListener(this, &GameOver::SwapGroups);
  } else {
    SetShown(ctaButton, false);
  }
  if (revive) {
    SetShown(reviveButton, true);
    reviveButtonTime = RenderOptions::ParseInt(*revive);
    reviveButtonStartTime = 0;
    SetShown(noThanksGroup_, true);
    SetShown(continueGroup_, false);
    OnReviveButtonTimeEnd.AddListener(this, &GameOver::SwapGroups);
    OnReviveButtonClicked.AddListener(this, &GameOver::SwapGroups);
  } else {
    SetShown(reviveButton, false);
  }
  if (!cta && !revive) {
    SetShown(noThanksGroup_, false);
    SetShown(continueGroup_, true);
  }
  const std::string* score = options.Find("Score");
  const std::string* gemsValue = options.Find("Gems");
  if (score) {
    SetShown(bgSun, true);
    SetShown(scoreObject, true);
    SetScore(RenderOptions::ParseInt(*score));
  } else {
    SetShown(scoreObject, false);
  }
  if (gemsValue) {
    SetShown(bgSun, true);
    SetShown(gemsObject, true);
    SetGems(RenderOptions::ParseInt(*gemsValue));
  } else {
    SetShown(gemsObject, false);
  }
  if (auto* t = options.Find("Title")) {
    SetShown(title, true);
    SetTitle(*t);
  } else {
    SetShown(title, false);
  }
  if (!score && !gemsValue) SetShown(bgSun, false);
  if (auto* v = options.Find("ShouldGiveGems")) shouldGiveGems = RenderOptions::ParseFlag(*v);
  auto* start = options.Find("progressStart");
  auto* end = options.Find("progressEnd");
  auto* level = options.Find("progressLevel");
  auto* next = options.Find("progressNextLevel");
  if (start && end && level && next) SetProgress(*start, *end, *level, *next);
  auto* best = options.Find("NewBest");
  SetShown(newBest, best && RenderOptions::ParseFlag(*best));
}

void GameOver::SetScore(int score) { SetText(scoreText, RenderOptions::FormatInt(score)); }

void GameOver::SetGems(int value) {
  gems = value;
  SetText(gemsText, RenderOptions::FormatInt(value));
}

void GameOver::SetTitle(const std::string& value) { SetText(title, value); }

void GameOver::SetProgress(const std::string& start, const std::string& end, const std::string& level,
                           const std::string& nextLevel) {
  SetShown(progressBar, true);
  SetText(progressLevelText, level);
  SetText(progressNextLevelText, nextLevel);
  progressT = 0;
  progressStart = RenderOptions::ParseFloat(start);
  progressEnd = RenderOptions::ParseFloat(end);
}

void GameOver::Update() {
  const float dt = world().DeltaTime();
  if (StepProgress(progressFill, progressStart, progressEnd, progressT, progressBarAnimationSpeed, dt)) return;
  if (!OnProgressAnimationEndInvoked) {
    OnProgressAnimationEndInvoked = true;
    OnProgressAnimationEnd.Invoke();
  }
  if (GetFill(progressFill) >= 1 && !onProgressFullInvoked) {
    onProgressFullInvoked = true;
    OnProgressFull.Invoke();
  }
  if (IsShown(ctaButton) && GetFill(ctaButtonFill) > 0) {
    ctaButtonStartTime += dt;
    SetFill(ctaButtonFill, Remaining(ctaButtonTime, ctaButtonStartTime));
  } else if (IsShown(reviveButton) && GetFill(reviveButtonFill) > 0) {
    reviveButtonStartTime += dt;
    SetFill(reviveButtonFill, Remaining(reviveButtonTime, reviveButtonStartTime));
  } else if (IsShown(reviveButton)) {
    OnReviveButtonTimeEnd.Invoke();
    SetShown(reviveButton, false);
  } else if (IsShown(ctaButton)) {
    OnCtaButtonTimeEnd.Invoke();
    SetShown(ctaButton, false);
  }
}

void GameOver::SwapGroups() {
  SetShown(noThanksGroup_, false);
  SetShown(continueGroup_, true);
}

void GameOver::CtaPressed() {
  SetShown(ctaButton, false);
  OnCtaButtonClicked.Invoke();
}

void GameOver::NoThanksPressed() {
  if (shouldGiveGems) {
    shouldGiveGems = false;
    GiveGems();
    OnNoThanksButtonWithGemsClicked.Invoke();
  } else {
    OnNoThanksButtonClicked.Invoke();
  }
}

void GameOver::ContinuePressed() {
  if (shouldGiveGems) {
    shouldGiveGems = false;
    GiveGems();
    OnContinueButtonWithGemsClicked.Invoke();
  } else {
    OnContinueButtonClicked.Invoke();
  }
}

void GameOver::GiveGems() {
  if (gems <= 0) {
    OnGiveGemsEnded.Invoke();
    return;
  }
  OnGivingGems.Invoke(gems);
  StartCoroutine(CountDownGems(gems));
}

Korvanta::Routine GameOver::CountDownGems(int n) {
  for (; n >= 0; --n) {
    SetText(gemsText, RenderOptions::FormatInt(n));
    co_await Korvanta::WaitForSeconds{gemsCountDownSpeed};
  }
  OnGiveGemsEnded.Invoke();
}

}  // namespace Canvases
