#include "screens/LevelComplete.h"

#include "platform/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "screens/ProgressAnimation.h"

namespace Canvases {

using Korvanta::RenderOptions;

void LevelComplete::Create() {
  finalScores_ = Part("FinalScores");
  title = TextAt("Title");
  scoreText = TextAt("FinalScores/Score");
  gemsText = TextAt("FinalScores/Gems/Text");
  ctaButton = Part("CtaButton");
  OnPress(ButtonAt("CtaButton"), this, &LevelComplete::CtaPressed);
  ctaButtonFill = ImageAt("CtaButton/Timer/Fill");
  progressBar = Part("ProgressBar");
  progressLevelText = TextAt("ProgressBar/BarBg/lvlCurrent");
  progressNextLevelText = TextAt("ProgressBar/BarBg/lvlNext");
  progressFill = ImageAt("ProgressBar/BarBg/Fill");
  SetShown(progressBar, false);
  noThanksButton = ButtonAt("NoThanks/Button");
  noThanksGroup_ = Part("NoThanks");
  OnPress(noThanksButton, this, &LevelComplete::NoThanksPressed);
  SetShown(noThanksGroup_, false);
  continueButton = ButtonAt("Continue/Button");
  continueGroup_ = Part("Continue");
  OnPress(continueButton, this, &LevelComplete::ContinuePressed);
  SetShown(continueGroup_, false);
  newBest = Part("FinalScores/NewBest");
}

void LevelComplete::Render(const RenderOptions& options) {
  OnProgressAnimationEndInvoked = false;
  onProgressFullInvoked = false;
  Show();
  if (auto* cta = options.Find("CtaButtonTime")) {
    ctaButtonTime = RenderOptions::ParseInt(*cta);
    ctaButtonStartTime = 0;
    SetShown(noThanksGroup_, true);
    SetShown(continueGroup_, false);
    OnCtaButtonTimeEnd.AddListener(this, &LevelComplete::SwapGroups);
    OnCtaButtonClicked.AddListener(this, &LevelComplete::SwapGroups);
  } else {
    SetShown(ctaButton, false);
  }
  if (auto* v = options.Find("Score")) SetScore(RenderOptions::ParseInt(*v));
  if (auto* v = options.Find("Gems")) SetGems(RenderOptions::ParseInt(*v));
  auto* start = options.Find("progressStart");
  auto* end = options.Find("progressEnd");
  auto* level = options.Find("progressLevel");
  auto* next = options.Find("progressNextLevel");
  if (start && end && level && next) SetProgress(*start, *end, *level, *next);
  auto* best = options.Find("NewBest");
  SetShown(newBest, best && RenderOptions::ParseFlag(*best));
}

void LevelComplete::SetScore(int score) { SetText(scoreText, RenderOptions::FormatInt(score)); }

void LevelComplete::SetGems(int value) {
  gems = value;
  SetText(gemsText, RenderOptions::FormatInt(value));
}

void LevelComplete::SetTitle(const std::string& value) { SetText(title, value); }

void LevelComplete::SetProgress(const std::string& start, const std::string& end, const std::string& level,
                                const std::string& nextLevel) {
  SetShown(progressBar, true);
  SetText(progressLevelText, level);
  SetText(progressNextLevelText, nextLevel);
  progressT = 0;
  progressStart = RenderOptions::ParseFloat(start);
  progressEnd = RenderOptions::ParseFloat(end);
}

void LevelComplete::Update() {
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
  } else if (IsShown(ctaButton)) {
    OnCtaButtonTimeEnd.Invoke();
    SetShown(ctaButton, false);
  }
}

void LevelComplete::SwapGroups() {
  SetShown(noThanksGroup_, false);
  SetShown(continueGroup_, true);
}

void LevelComplete::CtaPressed() {
  SetShown(ctaButton, false);
  OnCtaButtonClicked.Invoke();
}

void LevelComplete::GiveGems() {
  if (gems <= 0) {
    OnGiveGemsEnded.Invoke();
    return;
  }
  OnGivingGems.Invoke(gems);
  StartCoroutine(CountDownGems(gems));
  StartCoroutine(GiveGemsDelay(afterConttinueDelay));
}

Korvanta::Routine LevelComplete::CountDownGems(int n) {
  for (; n >= 0; --n) {
    SetText(gemsText, RenderOptions::FormatInt(n));
    co_await Korvanta::WaitForSeconds{gemsCountDownSpeed};
  }
}

Korvanta::Routine LevelComplete::GiveGemsDelay(float delay) {
  co_await Korvanta::WaitForSeconds{delay};
  OnGiveGemsEnded.Invoke();
}

}  // namespace Canvases
