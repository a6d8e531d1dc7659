#pragma once
// The screen between runs: the level, start, the store button with its notification badge, the
// daily flight's button, and the settings group with music, audio and no-ads buttons. In a daily
// flight it is the day's screen: the date, the best today, the last try and PLAY / TRY AGAIN,
// and, when a board is set, BOARD, which opens the day's board (or first asks the player's name).
// It only reports presses and states.

#include "core/RenderOptions.h"
#include "core/Routine.h"
#include "screens/ScreenBase.h"

namespace Canvases {

class BoardPanel;
class NameEntry;

class MainMenu : public ScreenBase {
 public:
  Korvanta::Event OnStartClicked;
  Korvanta::Event OnStoreClicked;
  Korvanta::Event OnDailyClicked;  // DAILY on the menu, BACK on the day's screen
  Korvanta::Event OnBoardClicked;  // BOARD on the day's screen
  Korvanta::Event OnSettingsClicked;
  Korvanta::Event OnSettingsOpened;
  Korvanta::Event OnSettingsClosed;
  Korvanta::Event NoAdsClicked;
  Korvanta::Event MusicClicked;
  Korvanta::Event MusicOn;
  Korvanta::Event MusicOff;
  Korvanta::Event Audioclicked;
  Korvanta::Event AudioOn;
  Korvanta::Event AudioOff;
  Korvanta::Event OnStartDelayEnded;

  float afterStartDelay = 0;  // a layout value; the menu does not read it
  bool musicStatus = true;
  bool audioStatus = true;
  bool settingsStatus = false;
  Engine::Ui::Text* levelTxt = nullptr;
  Engine::GameObject* notification = nullptr;
  BoardPanel* boardPanel = nullptr;  // over the day's screen; hidden until opened
  NameEntry* nameEntry = nullptr;

  // Keys "level", "showNotification", "VolumeOn"; the day's screen: "dailyDate" (YYYY-MM-DD,
  // present only in a daily flight), "dailyBest" and "dailyScore" (the last try; absent before),
  // "board" (true when a board is set: BOARD shows), "dailyGhost" (whose ghost the next try races).
  void Render(const Korvanta::RenderOptions& options);
  void SetLevel(int level);
  void SetAudio(bool audioStatus);
  Korvanta::Routine AfterStartDelay(float time);

 protected:
  void Create() override;

 private:
  void StartPressed() { OnStartClicked.Invoke(); }
  void StorePressed() { OnStoreClicked.Invoke(); }
  void DailyPressed() { OnDailyClicked.Invoke(); }
  void BoardPressed() { OnBoardClicked.Invoke(); }
  void RenderDaily(const Korvanta::RenderOptions& options);
  void SettingsPressed();
  void MusicPressed();
  void AudioPressed();
  void NoAdsPressed() { NoAdsClicked.Invoke(); }
};

}  // namespace Canvases
