#include "screens/GameOver.h"

#include "engine/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Canvases {

using Korvanta::RenderOptions;

void GameOver::Create() {
  bgSun = Part("FinalScores/bgSun");
  title = TextAt("Title");
  scoreObject = Part("FinalScores/Score");
  scoreText = TextAt("FinalScores/Score");
  gemsObject = Part("FinalScores/Gems");
  gemsText = TextAt("FinalScores/Gems/Text");
  FindCtaButton();
  FindButtonGroups("Continue/ButtonContinue");
  reviveButton = Part("Revive");
  reviveButtonFill = ImageAt("Revive/Panel/fill");
  OnPress(ButtonAt("Revive/ButtonRevive"), this, &GameOver::RevivePressed);
  FindProgressBar();
  FindNewBest();
}

void GameOver::Render(const RenderOptions& options) {
  BeginRender();
  // This default matters only without the key, since StartOffer overwrites it with the parsed
  // length.
  ctaButtonTime = 3;
  const std::string* cta = options.Find("CtaButtonTime");
  const std::string* revive = options.Find("ReviveButtonTime");
  SetShown(ctaButton, cta != nullptr);
  if (cta) StartOffer(*cta, ctaButtonTime, ctaButtonStartTime, OnCtaButtonTimeEnd, OnCtaButtonClicked);
  SetShown(reviveButton, revive != nullptr);
  if (revive)
    StartOffer(*revive, reviveButtonTime, reviveButtonStartTime, OnReviveButtonTimeEnd, OnReviveButtonClicked);
  // StartOffer shows the no-thanks group; with no offer to refuse, continue is shown straight
  // away.
  if (!cta && !revive) ShowGroups(false);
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
  // The sun stands behind both score and gems, so either one brings it up and it goes only when
  // both are absent.
  if (!score && !gemsValue) SetShown(bgSun, false);
  // Without the key the flag keeps its value from before this render.
  if (auto* v = options.Find("ShouldGiveGems")) shouldGiveGems = RenderOptions::ParseFlag(*v);
  ReadProgress(options);
  ShowNewBest(options);
}

void GameOver::Update() {
  const float dt = world().deltaTime();
  if (AnimateProgress(dt)) return;
  if (TickRing(ctaButton, ctaButtonFill, ctaButtonTime, ctaButtonStartTime, dt)) return;
  if (TickRing(reviveButton, reviveButtonFill, reviveButtonTime, reviveButtonStartTime, dt)) return;
  if (TimeOut(reviveButton, OnReviveButtonTimeEnd)) return;
  TimeOut(ctaButton, OnCtaButtonTimeEnd);
}

void GameOver::NoThanksPressed() { Pressed(OnNoThanksButtonWithGemsClicked, OnNoThanksButtonClicked); }

void GameOver::ContinuePressed() { Pressed(OnContinueButtonWithGemsClicked, OnContinueButtonClicked); }

void GameOver::Pressed(Korvanta::Event& withGems, Korvanta::Event& plain) {
  if (!shouldGiveGems) {
    plain.Invoke();
    return;
  }
  // Cleared before the count-down starts, so a second press takes the plain event and does not
  // give the gems again.
  shouldGiveGems = false;
  GiveGems();
  // Raised right after the count-down has started, not at its end; OnGiveGemsEnded reports the
  // end.
  withGems.Invoke();
}

void GameOver::GiveGems() { StartGivingGems(true); }

}  // namespace Canvases
