#include "screens/MainMenu.h"

#include "engine/ui/Text.h"
#include "screens/BoardPanel.h"
#include "screens/NameEntry.h"

namespace Canvases {

using Korvanta::RenderOptions;

void MainMenu::Create() {
  notification = Part("Store/LockIcon");
  SetShown(notification, false);
  levelTxt = TextAt("Level");
  OnPress(ButtonAt("Start/ButtonStart"), this, &MainMenu::StartPressed);
  OnPress(ButtonAt("Store/ButtonStore"), this, &MainMenu::StorePressed);
  OnPress(ButtonAt("Daily/ButtonDaily"), this, &MainMenu::DailyPressed);
  OnPress(ButtonAt("Board/ButtonBoard"), this, &MainMenu::BoardPressed);
  if (auto* go = Part("BoardOpen")) boardPanel = go->GetComponent<BoardPanel>();
  if (auto* go = Part("BoardName")) nameEntry = go->GetComponent<NameEntry>();
  OnPress(ButtonAt("Settings/ButtonSettings"), this, &MainMenu::SettingsPressed);
  OnPress(ButtonAt("Settings/SettingsOpen/Music"), this, &MainMenu::MusicPressed);
  OnPress(ButtonAt("Settings/SettingsOpen/Audio"), this, &MainMenu::AudioPressed);
  OnPress(ButtonAt("Settings/SettingsOpen/NoAds"), this, &MainMenu::NoAdsPressed);
}

void MainMenu::Render(const RenderOptions& options) {
  Show();
  if (auto* v = options.Find("level")) SetLevel(RenderOptions::ParseInt(*v));
  if (auto* v = options.Find("showNotification")) SetShown(notification, RenderOptions::ParseFlag(*v));
  if (auto* v = options.Find("VolumeOn")) SetAudio(RenderOptions::ParseFlag(*v));
  RenderDaily(options);
}

void MainMenu::RenderDaily(const RenderOptions& options) {
  const std::string* date = options.Find("dailyDate");
  SetShown(Part("DailyInfo"), date != nullptr);
  SetShown(Part("Store"), date == nullptr);
  SetText(TextAt("Daily/ButtonDaily/Text"), date ? "BACK" : "DAILY");
  const std::string* score = date ? options.Find("dailyScore") : nullptr;
  SetText(TextAt("Start/ButtonStart/Text"), score ? "TRY AGAIN" : "PLAY");
  SetText(TextAt("Title"), date ? "DAILY" : "KORVANTA");
  const std::string* board = date ? options.Find("board") : nullptr;
  const bool boardShown = board && RenderOptions::ParseFlag(*board);
  SetShown(Part("Board"), boardShown);
  if (!boardShown) {
    SetShown(boardPanel, false);
    SetShown(nameEntry, false);
  }
  if (!date) return;
  SetText(levelTxt, *date + " UTC");
  const std::string* best = options.Find("dailyBest");
  SetText(TextAt("DailyInfo/Best"), "BEST TODAY " + (best ? *best : std::string("-")));
  SetText(TextAt("DailyInfo/Score"), score ? "SCORE " + *score : std::string("The same rings for everyone today"));
  // The try a row of the board chose: the next PLAY races it instead of the day's own best.
  const std::string* ghost = options.Find("dailyGhost");
  const bool racing = ghost && !ghost->empty();
  SetShown(Part("DailyInfo/Ghost"), racing);
  if (racing) SetText(TextAt("DailyInfo/Ghost"), "Next ghost: " + *ghost);
}

void MainMenu::SetLevel(int level) { SetText(levelTxt, "Level " + RenderOptions::FormatInt(level)); }

void MainMenu::SetAudio(bool status) {
  // Stored before the events, so a listener that reads audioStatus sees the new value.
  audioStatus = status;
  Audioclicked.Invoke();
  if (status)
    AudioOn.Invoke();
  else
    AudioOff.Invoke();
}

Korvanta::Routine MainMenu::AfterStartDelay(float time) {
  co_await Engine::WaitForSeconds{time};
  OnStartDelayEnded.Invoke();
}

void MainMenu::SettingsPressed() {
  // Flipped first, so OnSettingsClicked listeners already see the new state; opened or closed
  // follows.
  settingsStatus = !settingsStatus;
  OnSettingsClicked.Invoke();
  if (settingsStatus)
    OnSettingsOpened.Invoke();
  else
    OnSettingsClosed.Invoke();
}

void MainMenu::MusicPressed() {
  musicStatus = !musicStatus;
  MusicClicked.Invoke();
  if (musicStatus)
    MusicOn.Invoke();
  else
    MusicOff.Invoke();
}

void MainMenu::AudioPressed() { SetAudio(!audioStatus); }

}  // namespace Canvases
