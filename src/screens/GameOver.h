#pragma once
// The screen at the end of a run: the revive offer (a button with a countdown ring, and no
// thanks that gives way to continue), and the result (title, score, gems, new-best badge, a level
// bar that fills from where the level stood to where it stands now, and the gem-doubling offer
// with its own ring). On the final press it can count the run's gems down before reporting that
// they have been handed over. It never closes itself.

#include "screens/ResultScreen.h"

namespace Canvases {

class GameOver : public ResultScreen {
 public:
  Engine::GameObject* scoreObject = nullptr;
  Engine::GameObject* gemsObject = nullptr;
  Engine::GameObject* reviveButton = nullptr;
  Engine::Ui::Image* reviveButtonFill = nullptr;
  int reviveButtonTime = 0;
  float reviveButtonStartTime = 0;
  Engine::GameObject* bgSun = nullptr;
  bool shouldGiveGems = false;
  // afterConttinueDelay is not read by this screen.

  Korvanta::Event OnContinueButtonWithGemsClicked;
  Korvanta::Event OnReviveButtonClicked;
  Korvanta::Event OnReviveButtonTimeEnd;
  Korvanta::Event OnNoThanksButtonWithGemsClicked;

  // Keys "CtaButtonTime", "ReviveButtonTime", "Score", "Gems", "Title", "ShouldGiveGems", the four
  // progress keys and "NewBest".
  void Render(const Korvanta::RenderOptions& options);
  void GiveGems();

  void Update() override;

 protected:
  void Create() override;

 private:
  void NoThanksPressed() override;
  void ContinuePressed() override;
  void RevivePressed() { OnReviveButtonClicked.Invoke(); }
  // No thanks and continue: the first press with gems to give counts them down first.
  void Pressed(Korvanta::Event& withGems, Korvanta::Event& plain);
};

}  // namespace Canvases
