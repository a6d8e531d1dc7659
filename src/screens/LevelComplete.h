#pragma once
// A result screen for a completed level, shown by the demo: score, gems, new-best badge, a level
// bar, a call-to-action button with a countdown ring, and no thanks that gives way to continue.
// Handing the gems over runs a count-down beside a timer that reports the end.

#include "screens/ResultScreen.h"

namespace Canvases {

class LevelComplete : public ResultScreen {
 public:
  // Keys "CtaButtonTime", "Score", "Gems", the four progress keys and "NewBest".
  void Render(const Korvanta::RenderOptions& options);
  void GiveGems();

  void Update() override;

 protected:
  void Create() override;

 private:
  void NoThanksPressed() override { OnNoThanksButtonClicked.Invoke(); }
  void ContinuePressed() override { OnContinueButtonClicked.Invoke(); }
  Korvanta::Routine GiveGemsDelay(float delay);
};

}  // namespace Canvases
