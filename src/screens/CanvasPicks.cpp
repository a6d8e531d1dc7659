#include "screens/CanvasPicks.h"

#include <algorithm>

#include "core/RenderOptions.h"
#include "engine/World.h"
#include "engine/ui/Text.h"

namespace Canvases {

using Korvanta::RenderOptions;

Engine::PerWorld<std::function<bool()>> CanvasPicks::rewardedVideoAvailable;

namespace {
const char kPickListener = 0;
}

void CanvasPicks::Create() {
  picksLeftButton = Part("Panel/Buttons/PicksLeft");
  doubleButton = Part("Panel/Buttons/Double");
  continueButton = Part("Panel/Buttons/Continue");
  noThanksButton = Part("Panel/Buttons/NoThanks");
  bestPrizeText = TextAt("Panel/BestPrize");
  SetShown(continueButton, false);
  SetShown(noThanksButton, false);
  if (continueButton) OnPress(ButtonAt("Button", continueButton), this, &CanvasPicks::ContinuePressed);
  if (noThanksButton) OnPress(ButtonAt("Button", noThanksButton), this, &CanvasPicks::NoThanksPressed);
  if (doubleButton) OnPress(doubleButton->GetComponent<Engine::Ui::Button>(), this, &CanvasPicks::MorePicksPressed);
  picks.clear();
  if (auto* panel = Part("Panel/Picks")) panel->GetComponentsInChildren<Pick>(picks);
  for (Pick* pick : picks) {
    // pick is captured by value, because the loop variable is gone by the time the event fires.
    pick->OnItemPickedRequest.AddListener(this, &kPickListener, [this, pick] { PickRequested(pick); });
    pick->OnItemPicked.AddListener(this, &kPickListener, [this] { PickOpened(); });
  }
}

void CanvasPicks::Render(std::vector<int>& picksOptions, int numberOfPicks, bool allowMore) {
  EnsureCreated();
  int best = 0;
  // Found before SetPrizes, which removes entries from the caller's list; an empty list gives 0.
  for (int prize : picksOptions) best = std::max(best, prize);
  totalPicks = 0;
  SetShown(continueButton, false);
  SetShown(noThanksButton, false);
  SetText(bestPrizeText, "Best prize:" + RenderOptions::FormatInt(best));
  Show();
  picksCounter = numberOfPicks;
  allowMorePicks = allowMore;
  UpdatePicksLeft();
  SetPrizes(picksOptions, picks);
  SetShown(doubleButton, false);
}

void CanvasPicks::GivePicks(int count) {
  // Sets the count rather than adding to it, and leaves totalPicks alone so the round still ends
  // at kAllPicks.
  picksCounter = count;
  if (count >= 1) {
    SetShown(picksLeftButton, true);
    SetShown(doubleButton, false);
  }
  UpdatePicksLeft();
}

void CanvasPicks::ShowDouble() {
  SetShown(picksLeftButton, false);
  if (auto& available = rewardedVideoAvailable(world()); available && available()) {
    SetShown(doubleButton, true);
    SetShown(noThanksButton, true);
  } else {
    // The offer gives way to the way out: a more-picks button left under CONTINUE would take a
    // tap meant for more picks and close the room.
    SetShown(doubleButton, false);
    SetShown(noThanksButton, false);
    SetShown(continueButton, true);
  }
}

void CanvasPicks::UpdatePicksLeft() {
  SetShown(picksLeftButton, true);
  if (picksLeftButton)
    SetText(picksLeftButton->GetComponentInChildren<Engine::Ui::Text>(true),
            RenderOptions::FormatInt(picksCounter) + " Picks left");
}

void CanvasPicks::SetPrizes(std::vector<int>& pickOptions, const std::vector<Pick*>& chests) {
  for (Pick* pick : chests) {
    if (pickOptions.empty()) {
      pick->Render(0);  // a short list leaves the remaining chests empty rather than failing
      continue;
    }
    int index = world().random().Range(0, static_cast<int>(pickOptions.size()) - 1);
    pick->Render(pickOptions[static_cast<size_t>(index)]);
    // Removing the dealt entry means it is used once: drawing index 1 from 10, 20, 30 gives 20 and
    // leaves 10, 30.
    pickOptions.erase(pickOptions.begin() + index);
  }
}

void CanvasPicks::MorePicksPressed() {
  if (closing()) return;
  SetShown(noThanksButton, false);
  OnMorePicksRequested.Invoke();
}

void CanvasPicks::PickRequested(Pick* pick) {
  if (picksCounter >= 1 && !closing()) pick->Picked();
}

void CanvasPicks::PickOpened() {
  ++totalPicks;
  --picksCounter;
  if (picksCounter == 0 && totalPicks <= kAllPicks - 1) {
    ShowDouble();
  } else if (totalPicks >= kAllPicks) {
    SetShown(picksLeftButton, false);
    SetShown(doubleButton, false);
    SetShown(noThanksButton, false);
    SetShown(continueButton, true);
  } else {
    UpdatePicksLeft();
  }
}

}  // namespace Canvases
