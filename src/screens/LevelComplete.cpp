#include "screens/LevelComplete.h"

#include "engine/World.h"

namespace Canvases {

using Korvanta::RenderOptions;

void LevelComplete::Create() {
  title = TextAt("Title");
  scoreText = TextAt("FinalScores/Score");
  gemsText = TextAt("FinalScores/Gems/Text");
  FindCtaButton();
  FindProgressBar();
  FindButtonGroups("Continue/Button");
  FindNewBest();
}

void LevelComplete::Render(const RenderOptions& options) {
  BeginRender();
  // The button keeps its own shown flag here: a render never brings back a taken offer.
  if (auto* cta = options.Find("CtaButtonTime"))
    StartOffer(*cta, ctaButtonTime, ctaButtonStartTime, OnCtaButtonTimeEnd, OnCtaButtonClicked);
  else
    SetShown(ctaButton, false);
  // A missing score or gems key leaves the text of the previous render in place.
  if (auto* v = options.Find("Score")) SetScore(RenderOptions::ParseInt(*v));
  if (auto* v = options.Find("Gems")) SetGems(RenderOptions::ParseInt(*v));
  ReadProgress(options);
  ShowNewBest(options);
}

void LevelComplete::Update() {
  const float dt = world().deltaTime();
  if (AnimateProgress(dt)) return;
  if (!TickRing(ctaButton, ctaButtonFill, ctaButtonTime, ctaButtonStartTime, dt))
    TimeOut(ctaButton, OnCtaButtonTimeEnd);
}

void LevelComplete::GiveGems() {
  // False tells the count-down not to raise OnGiveGemsEnded, since the delay does. With no gems
  // the event has already been raised and the call returns false, so no delay starts. With 2 gems
  // and the default speeds, the count takes about 0.3 seconds and the event comes after 1.5.
  if (StartGivingGems(false)) StartRoutine(GiveGemsDelay(afterConttinueDelay));
}

Korvanta::Routine LevelComplete::GiveGemsDelay(float delay) {
  co_await Engine::WaitForSeconds{delay};
  OnGiveGemsEnded.Invoke();
}

}  // namespace Canvases
