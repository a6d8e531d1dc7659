#pragma once
// The chest room after a level-up: closed chests hiding gem prizes dealt at random, a number of
// picks, and when the picks run out before every chest is open, an offer of more picks for a
// rewarded video (when one is available) or a continue button.

#include <functional>
#include <vector>

#include "core/Routine.h"
#include "engine/PerWorld.h"
#include "screens/Pick.h"
#include "screens/ScreenBase.h"

namespace Canvases {

class CanvasPicks : public ScreenBase {
 public:
  // The room is built for nine chests; opening the ninth ends the picking.
  static constexpr int kAllPicks = 9;

  // Whether the ad service has a rewarded video to show. The ad service installs its answer
  // (this screen never calls it directly); with nothing installed, none is available. One answer
  // per world: rewardedVideoAvailable(world).
  static Engine::PerWorld<std::function<bool()>> rewardedVideoAvailable;

  Korvanta::Event OnMorePicksRequested;
  Korvanta::Event OnContinueButtonClicked;
  Korvanta::Event OnNoThanksButtonClicked;

  int picksCounter = 0;
  bool allowMorePicks = false;  // recorded; the offer asks the ad service when the picks run out
  int totalPicks = 0;
  Engine::GameObject* picksLeftButton = nullptr;
  Engine::GameObject* doubleButton = nullptr;
  Engine::GameObject* continueButton = nullptr;
  Engine::GameObject* noThanksButton = nullptr;
  std::vector<Pick*> picks;
  Engine::Ui::Text* bestPrizeText = nullptr;

  // Resets and shows the room. The prizes are dealt to the chests and taken from the list.
  void Render(std::vector<int>& picksOptions, int numberOfPicks, bool allowMorePicks);
  void Render(std::vector<int>&& picksOptions, int numberOfPicks, bool allowMorePicks) {
    Render(picksOptions, numberOfPicks, allowMorePicks);
  }
  [[nodiscard]] const std::vector<Pick*>& GetPicks() const { return picks; }
  void GivePicks(int picks);
  void ShowDouble();
  void UpdatePicksLeft();
  // Deals one random prize from the list to each chest, without replacement.
  void SetPrizes(std::vector<int>& pickOptions, const std::vector<Pick*>& picks);

 protected:
  void Create() override;

 private:
  // A room that is closing takes no more presses: a video started now would end after the
  // scene it was started for.
  void ContinuePressed() {
    if (!closing()) OnContinueButtonClicked.Invoke();
  }
  void NoThanksPressed() {
    if (!closing()) OnNoThanksButtonClicked.Invoke();
  }
  void MorePicksPressed();
  void PickRequested(Pick* pick);
  void PickOpened();
};

}  // namespace Canvases
