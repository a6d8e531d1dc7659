#include "screens/ResultScreen.h"

#include "engine/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "screens/ProgressAnimation.h"

namespace Canvases {

using Korvanta::RenderOptions;

void ResultScreen::SetScore(int score) { SetText(scoreText, RenderOptions::FormatInt(score)); }

void ResultScreen::SetGems(int value) {
  gems = value;
  SetText(gemsText, RenderOptions::FormatInt(value));
}

void ResultScreen::SetTitle(const std::string& value) { SetText(title, value); }

void ResultScreen::SetProgress(const std::string& start, const std::string& end, const std::string& level,
                               const std::string& nextLevel) {
  SetShown(progressBar, true);
  SetText(progressLevelText, level);
  SetText(progressNextLevelText, nextLevel);
  // The animation restarts from t = 0; the fill itself is not touched until the next step.
  progressT = 0;
  progressStart = RenderOptions::ParseFloat(start);
  progressEnd = RenderOptions::ParseFloat(end);
}

void ResultScreen::FindCtaButton() {
  ctaButton = Part("CtaButton");
  ctaButtonFill = ImageAt("CtaButton/Timer/Fill");
  OnPress(ButtonAt("CtaButton"), this, &ResultScreen::CtaPressed);
}

void ResultScreen::FindProgressBar() {
  progressBar = Part("ProgressBar");
  progressLevelText = TextAt("ProgressBar/BarBg/lvlCurrent");
  progressNextLevelText = TextAt("ProgressBar/BarBg/lvlNext");
  progressFill = ImageAt("ProgressBar/BarBg/Fill");
  SetShown(progressBar, false);
}

void ResultScreen::FindButtonGroups(std::string_view continuePath) {
  noThanksButton = ButtonAt("NoThanks/Button");
  noThanksGroup_ = Part("NoThanks");
  OnPress(noThanksButton, this, &ResultScreen::NoThanksPressed);
  SetShown(noThanksGroup_, false);
  continueButton = ButtonAt(continuePath);
  continueGroup_ = Part("Continue");
  OnPress(continueButton, this, &ResultScreen::ContinuePressed);
  SetShown(continueGroup_, false);
}

void ResultScreen::BeginRender() {
  OnProgressAnimationEndInvoked = false;
  onProgressFullInvoked = false;
  Show();
}

void ResultScreen::StartOffer(const std::string& seconds, int& length, float& elapsed, Korvanta::Event& timeEnd,
                              Korvanta::Event& taken) {
  length = RenderOptions::ParseInt(seconds);
  elapsed = 0;
  ShowGroups(true);
  // Both outcomes of an offer bring continue back in place of no thanks.
  timeEnd.AddListener(this, &ResultScreen::SwapGroups);
  taken.AddListener(this, &ResultScreen::SwapGroups);
}

void ResultScreen::ReadProgress(const RenderOptions& options) {
  auto* start = options.Find("progressStart");
  auto* end = options.Find("progressEnd");
  auto* level = options.Find("progressLevel");
  auto* next = options.Find("progressNextLevel");
  // With even one key missing, the bar keeps its earlier values and visibility.
  if (start && end && level && next) SetProgress(*start, *end, *level, *next);
}

void ResultScreen::ShowNewBest(const RenderOptions& options) {
  auto* best = options.Find("NewBest");
  SetShown(newBest, best && RenderOptions::ParseFlag(*best));
}

bool ResultScreen::AnimateProgress(float dt) {
  if (StepProgress(progressFill, progressStart, progressEnd, progressT, progressBarAnimationSpeed, dt)) return true;
  if (!OnProgressAnimationEndInvoked) {
    // Set before the event, so that if a listener renders the screen again, the flag cleared by
    // BeginRender stays cleared for the new animation.
    OnProgressAnimationEndInvoked = true;
    OnProgressAnimationEnd.Invoke();
  }
  // A bar that ends at 0.75 raises the end event but not this one.
  if (GetFill(progressFill) >= 1 && !onProgressFullInvoked) {
    onProgressFullInvoked = true;
    OnProgressFull.Invoke();
  }
  return false;
}

bool ResultScreen::FinishProgress() {
  // A bar that stops short of full has no level to show, and its events keep their own time.
  if (progressEnd < 1) return false;
  // At t = 1 the step puts the fill straight to its end, and zero speed and time leave t there.
  // The AnimateProgress call below then finds nothing left to move and raises the pending events.
  float t = 1;
  if (!StepProgress(progressFill, progressStart, progressEnd, t, 0, 0)) return false;
  progressT = t;
  const bool fullBefore = onProgressFullInvoked;
  AnimateProgress(0);
  // Comparing with the earlier flag gives true only when this call raised the full event.
  return onProgressFullInvoked && !fullBefore;
}

bool ResultScreen::TickRing(Engine::GameObject* button, Engine::Ui::Image* ring, int length, float& elapsed, float dt) {
  // False for a hidden button or an empty ring, which is what lets the caller go on to the
  // time-out.
  if (!IsShown(button) || GetFill(ring) <= 0) return false;
  elapsed += dt;
  SetFill(ring, Remaining(length, elapsed));
  return true;
}

bool ResultScreen::TimeOut(Engine::GameObject* button, Korvanta::Event& timeEnd) {
  if (!IsShown(button)) return false;
  timeEnd.Invoke();
  // Hiding the button keeps the time-out from firing again on the next frame.
  SetShown(button, false);
  return true;
}

void ResultScreen::ShowGroups(bool noThanks) {
  SetShown(noThanksGroup_, noThanks);
  SetShown(continueGroup_, !noThanks);
}

void ResultScreen::CtaPressed() {
  // Hidden first, so a taken offer can no longer tick or time out.
  SetShown(ctaButton, false);
  OnCtaButtonClicked.Invoke();
}

bool ResultScreen::StartGivingGems(bool countDownEndsHandOver) {
  if (gems <= 0) {
    OnGiveGemsEnded.Invoke();
    return false;
  }
  OnGivingGems.Invoke(gems);
  // The stopped count-down raises no end event of its own.
  if (countDown_) StopRoutine(countDown_);  // a later count-down replaces the one running
  // Kept for FinishGivingGems, which has to know whether ending early should also report the
  // hand-over.
  countDownRaisesEnded_ = countDownEndsHandOver;
  countDown_ = StartRoutine(CountDownGems(gems, countDownEndsHandOver));
  return true;
}

Korvanta::Routine ResultScreen::CountDownGems(int n, bool raiseEnded) {
  for (; n >= 0; --n) {
    SetText(gemsText, RenderOptions::FormatInt(n));
    co_await Engine::WaitForSeconds{gemsCountDownSpeed};
  }
  countDown_ = 0;
  if (raiseEnded) OnGiveGemsEnded.Invoke();
}

void ResultScreen::FinishGivingGems() {
  // With no count-down running, a tap changes nothing and raises nothing.
  if (!countDown_) return;
  StopRoutine(countDown_);
  countDown_ = 0;
  SetText(gemsText, RenderOptions::FormatInt(0));
  // When the count-down was started without this duty, as LevelComplete does, its own delay still
  // reports the end.
  if (countDownRaisesEnded_) OnGiveGemsEnded.Invoke();
}

}  // namespace Canvases
