#include "ScreensFixture.h"

using namespace ScreensTest;

class MainMenuTest : public ScreensFixture {
 protected:
  Canvases::MainMenu* menu = nullptr;
  void SetUp() override {
    ScreensFixture::SetUp();
    menu = canvas->mainMenu;
    for (auto [event, name] :
         std::initializer_list<std::pair<Korvanta::Event*, const char*>>{{&menu->OnStartClicked, "Start"},
                                                                         {&menu->OnStoreClicked, "Store"},
                                                                         {&menu->OnSettingsClicked, "SettingsClicked"},
                                                                         {&menu->OnSettingsOpened, "SettingsOpened"},
                                                                         {&menu->OnSettingsClosed, "SettingsClosed"},
                                                                         {&menu->NoAdsClicked, "NoAds"},
                                                                         {&menu->MusicClicked, "MusicClicked"},
                                                                         {&menu->MusicOn, "MusicOn"},
                                                                         {&menu->MusicOff, "MusicOff"},
                                                                         {&menu->Audioclicked, "Audioclicked"},
                                                                         {&menu->AudioOn, "AudioOn"},
                                                                         {&menu->AudioOff, "AudioOff"},
                                                                         {&menu->OnDeactivated, "Deactivated"},
                                                                         {&menu->OnStartDelayEnded, "StartDelayEnded"}})
      log.Watch(*event, name);
    // Rendered after the listeners are in place, yet it leaves no entry in the log: the button
    // test below compares the whole log without clearing it first.
    menu->Render({{"level", "1"}});
  }
};

TEST_F(MainMenuTest, RendersLevelBadgeAndAudioFromItsKeys) {
  EXPECT_FALSE(Shown("Canvas/MainMenu/Store/LockIcon"));  // hidden on creation
  // The rows run in order on one menu, so an absent key is checked against what earlier rows left.
  // The last row has no showNotification and expects no badge because the row before it, with "1",
  // turned the badge off.
  struct Case {
    Korvanta::RenderOptions options;
    std::string level;
    bool badge;
  } cases[] = {
      {{{"level", "5"}, {"showNotification", "true"}}, "Level 5", true},
      {{}, "Level 5", true},                               // absent keys leave the parts as they were
      {{{"showNotification", "True"}}, "Level 5", false},  // only "true" is true
      {{{"showNotification", "true"}, {"level", " 12 "}}, "Level 12", true},
      {{{"showNotification", "1"}, {"level", "abc"}}, "Level 0", false},  // unparsable: 0
      {{{"level", "-2"}}, "Level -2", false},
  };
  for (const auto& c : cases) {
    menu->Render(c.options);
    EXPECT_EQ(TextOf("Canvas/MainMenu/Level"), c.level);
    EXPECT_EQ(Shown("Canvas/MainMenu/Store/LockIcon"), c.badge);
  }
  // Each render with VolumeOn logs the click event and then the state event, just as a press of
  // the audio button does.
  log.Clear();
  menu->Render({{"VolumeOn", "false"}});
  menu->Render({{"VolumeOn", "true"}});
  EXPECT_EQ(log.entries, (std::vector<std::string>{"Audioclicked", "AudioOff", "Audioclicked", "AudioOn"}));
}

TEST_F(MainMenuTest, ButtonsRaiseTheirEventsAndFlipTheirStates) {
  // The controller's start-up with a stored volume of 0, then the audio button.
  menu->SetAudio(false);
  Tap("Canvas/MainMenu/Settings/ButtonSettings");
  EXPECT_TRUE(Shown("Canvas/MainMenu/Settings/SettingsOpen"));  // the popup follows the state
  Tap("Canvas/MainMenu/Settings/SettingsOpen/Audio");
  Tap("Canvas/MainMenu/Settings/SettingsOpen/Music");
  Tap("Canvas/MainMenu/Settings/SettingsOpen/Music");
  Tap("Canvas/MainMenu/Settings/SettingsOpen/NoAds");
  EXPECT_EQ(TextOf("Canvas/MainMenu/Settings/SettingsOpen/Audio/State/Text"), "ON");
  EXPECT_EQ(TextOf("Canvas/MainMenu/Settings/SettingsOpen/Audio/Text"), "SOUND") << "names the setting";
  Tap("Canvas/MainMenu/Settings/ButtonSettings");
  EXPECT_FALSE(Shown("Canvas/MainMenu/Settings/SettingsOpen"));
  EXPECT_EQ(log.entries,
            (std::vector<std::string>{"Audioclicked", "AudioOff", "SettingsClicked", "SettingsOpened", "Audioclicked",
                                      "AudioOn", "MusicClicked", "MusicOff", "MusicClicked", "MusicOn", "NoAds",
                                      "SettingsClicked", "SettingsClosed"}));
  EXPECT_TRUE(menu->musicStatus);
  EXPECT_TRUE(menu->audioStatus);
  EXPECT_FALSE(menu->settingsStatus);

  // The popup's cross closes it as the settings button does.
  Tap("Canvas/MainMenu/Settings/ButtonSettings");
  ASSERT_TRUE(Shown("Canvas/MainMenu/Settings/SettingsOpen"));
  log.entries.clear();
  Tap("Canvas/MainMenu/Settings/SettingsOpen/Close");
  EXPECT_FALSE(Shown("Canvas/MainMenu/Settings/SettingsOpen"));
  EXPECT_FALSE(menu->settingsStatus);
  EXPECT_EQ(log.entries, (std::vector<std::string>{"SettingsClicked", "SettingsClosed"}));
}

TEST_F(MainMenuTest, StoreAndStartPressesCloseTheMenuInTheNextFrame) {
  for (const char* button : {"Canvas/MainMenu/Store/ButtonStore", "Canvas/MainMenu/Start/ButtonStart"}) {
    SCOPED_TRACE(button);
    // An empty render brings the menu back after the first round has closed it; without it the
    // second button could not be tapped.
    menu->Render({});
    log.Clear();
    // Tap itself steps one frame, in which the press is dispatched. The menu is still shown after
    // that frame and gone after the next one.
    Tap(button);
    EXPECT_TRUE(Shown("Canvas/MainMenu"));  // the controller's reaction to the press comes first
    EXPECT_EQ(log.Count("Deactivated"), 0);
    Frames(1);
    EXPECT_FALSE(Shown("Canvas/MainMenu"));
    EXPECT_EQ(log.Count("Deactivated"), 1);
  }
  // The log is cleared at the start of each round, so this counts only the second round, the one
  // that taps the start button.
  EXPECT_EQ(log.Count("Start"), 1);
}

TEST_F(MainMenuTest, AfterStartDelayRaisesOnceItsTimeHasPassed) {
  // The delay runs as a routine of the menu and advances with the stepped frames: 0.25 s is still
  // short of 0.3 s, and 0.35 s in total is past it.
  menu->StartRoutine(menu->AfterStartDelay(0.3f));
  Seconds(0.25f);
  EXPECT_EQ(log.Count("StartDelayEnded"), 0);
  Seconds(0.1f);
  EXPECT_EQ(log.Count("StartDelayEnded"), 1);
}
