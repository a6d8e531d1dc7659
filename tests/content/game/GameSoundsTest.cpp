// What a player with sound on hears in the Game scene, rendered offscreen through the silent
// backend's mixer: the music on the menu (also after switching it off and on), and a sound for
// every event the player causes, each loud enough over the music, with no clipping in the mix.

#include <gtest/gtest.h>

#include <cstdio>

#include "content/game/SoundSession.h"
#include "core/Settings.h"
#include "engine/services/DebugLog.h"
#include "progress/EconomyManager.h"
#include "run/KRVGameController.h"
#include "run/KRVPlayer.h"

using Engine::AudioMix::Dbfs;
using Engine::AudioMix::Measure;
using SoundTest::kRate;

TEST(GameSounds, WithSoundOnTheMusicPlaysAndEveryEventIsHeardOverIt) {
  Engine::Debug::Capture adLines;  // the ad service's notices stay out of the output
  SoundTest::Session s;
  ASSERT_NE(s.w, nullptr);
  s.Frames(30);
  // A fresh install starts with the sound off: nothing is heard.
  EXPECT_EQ(Measure(s.mix, kRate).peak, 0);
  const size_t soundOn = s.mix.size();
  ASSERT_TRUE(s.PressSetting("Audio"));
  s.Frames(120);
  EXPECT_GT(Dbfs(Measure(s.Since(soundOn), kRate).rms), -40) << "the menu's music is silent";

  // The music button off and on again: silent, then the music again.
  ASSERT_TRUE(s.PressSetting("Music"));
  s.Frames(10);  // the press's own click
  const size_t musicOff = s.mix.size();
  s.Frames(60);
  EXPECT_EQ(Measure(s.Since(musicOff), kRate).peak, 0);
  ASSERT_TRUE(s.PressSetting("Music"));
  const size_t musicOn = s.mix.size();
  s.Frames(60);
  EXPECT_GT(Dbfs(Measure(s.Since(musicOn), kRate).rms), -40) << "the music did not come back";

  s.w->settings().SetInt("_totalGems", 100000);
  s.w->LoadScene("Game");
  s.Frames(5);
  const auto heard = s.PlayUntilEverythingIsHeard(1200);

  const auto music = SoundTest::MusicAlone();
  for (const auto& [name, clip] : SoundTest::Effects()) {
    SCOPED_TRACE(name);
    auto it = heard.find(name);
    ASSERT_NE(it, heard.end()) << "never played";
    const auto level = SoundTest::Alone(clip, it->second);
    // Its loudest 50 ms stand clear of the music's average and over the music's loudest.
    EXPECT_GT(Dbfs(level.loudest), Dbfs(music.rms) + 6);
    EXPECT_GT(Dbfs(level.loudest), Dbfs(music.loudest));
  }
  EXPECT_LT(Measure(s.mix, kRate).peak, 1.0f) << "the mix clips";
}

// The scenes are built holding every clip they may play, before the page's first frame: building
// one, and playing it on a mixer nobody reads (headless, the page before its sound device
// opens), synthesises nothing. With sound on, what the mix reads is made then; every clip of the
// game comes out at the length it gave before it was made.
TEST(GameSounds, NoSceneSynthesisesAClipUntilTheMixNeedsIt) {
  namespace S = Korvanta::Content::Sounds;
  Engine::Debug::Capture adLines;
  // The clips are made once per process, by the first scene that holds them (or an earlier test).
  const int renders = Engine::AudioClip::RenderCount();
  for (const char* scene : {"Game", "Demo", "StageSelect", "AdsTest"}) {
    SCOPED_TRACE(scene);
    Korvanta::App::Options options;
    options.headless = true;
    options.settingsPath = ":memory:";
    options.scene = scene;
    auto game = Korvanta::App::Boot(options);
    ASSERT_NE(game, nullptr);
    game->world->StepFrames(60, SoundTest::kFrame);
  }
  {
    SoundTest::Session s;  // sound on, and a start, on a mixer that is never read
    ASSERT_NE(s.w, nullptr);
    s.w->StepFrames(30, SoundTest::kFrame);
    ASSERT_TRUE(Engine::Ui::EventSystem::PressCenterOf(
        Engine::Ui::FindByPath(*s.w, "Canvas/MainMenu/Settings/ButtonSettings")));
    s.w->StepFrames(30, SoundTest::kFrame);
    ASSERT_TRUE(Engine::Ui::EventSystem::PressCenterOf(
        Engine::Ui::FindByPath(*s.w, "Canvas/MainMenu/Settings/SettingsOpen/Audio")));
    s.w->StepFrames(30, SoundTest::kFrame);
    ASSERT_GT(s.mixer->PlayingCount(), 0u);
  }
  EXPECT_EQ(Engine::AudioClip::RenderCount(), renders);
  std::vector<Engine::AudioClipPtr> clips = {S::Music(), S::Pickup(), S::LoadLevel()};
  for (const auto& [name, clip] : SoundTest::Effects()) clips.push_back(clip);
  std::vector<size_t> promised;
  promised.reserve(clips.size());
  for (const auto& clip : clips) promised.push_back(clip->frames());
  EXPECT_EQ(Engine::AudioClip::RenderCount(), renders);

  SoundTest::Session s;
  ASSERT_NE(s.w, nullptr);
  s.Frames(30);
  ASSERT_TRUE(s.PressSetting("Audio"));
  s.Frames(60);
  EXPECT_TRUE(S::Music()->rendered());
  EXPECT_TRUE(S::ButtonPress()->rendered());
  for (size_t i = 0; i < clips.size(); ++i) {
    SCOPED_TRACE(clips[i]->name);
    EXPECT_GT(promised[i], 0u);
    EXPECT_EQ(clips[i]->frames(), promised[i]);
    EXPECT_EQ(clips[i]->samples().size(), promised[i]);
  }
}

// The level-up is heard once whether the player waits for the level bar to fill or taps on at
// once, before it has.
TEST(GameSounds, ALevelUpIsHeardOnceHoweverSoonThePlayerTapsOn) {
  for (float beforePress : {0.1f, 3.0f}) {
    SCOPED_TRACE(beforePress);
    Engine::Debug::Capture adLines;
    SoundTest::Session s;
    ASSERT_NE(s.w, nullptr);
    s.Frames(30);
    ASSERT_TRUE(s.PressSetting("Audio"));
    ASSERT_TRUE(s.Press("Canvas/MainMenu/Settings/ButtonSettings"));  // closes the popup
    auto* gc = s.w->FindObjectOfType<Korvanta::KRVGameController>();
    ASSERT_NE(gc, nullptr);
    gc->economyManager->AddCurrentLevelMiles(static_cast<int>(gc->milesPerLevel) - 2);
    ASSERT_TRUE(s.Press("Canvas/MainMenu/Start/ButtonStart"));
    gc->secondChanceCounter = 1;  // no revive offer: the result follows the crash
    for (int i = 0; i < 3; ++i) gc->AddScore();
    gc->playerObject->GetComponent<Korvanta::KRVPlayer>()->Die();
    s.Frames(40);
    const std::string button = "Canvas/GameOver/Continue/ButtonContinue";
    ASSERT_TRUE(Engine::Ui::IsShownElement(Engine::Ui::FindByPath(*s.w, button)));
    s.Frames(static_cast<int>(beforePress * 60));
    ASSERT_TRUE(s.Press(button));
    s.Frames(240);
    int levelUps = 0;
    for (const auto& p : s.w->audio().log) levelUps += p.clip == "LevelUp" ? 1 : 0;
    EXPECT_EQ(levelUps, 1);
    EXPECT_TRUE(Engine::Ui::IsShownElement(Engine::Ui::FindByPath(*s.w, "ChestRoom"))) << "the level was won";
  }
}
