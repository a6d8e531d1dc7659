// What a player with sound on hears in the Game scene, rendered offscreen through the silent
// backend's mixer: the music on the menu (also after switching it off and on), and a sound for
// every event the player causes, each loud enough over the music, with no clipping in the mix.

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/Autopilot.h"
#include "app/Boot.h"
#include "app/Options.h"
#include "content/game/GameSounds.h"
#include "content/scenery/Sounds.h"
#include "core/Settings.h"
#include "platform/Audio.h"
#include "platform/AudioMix.h"
#include "platform/World.h"
#include "platform/services/DebugLog.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UiTree.h"

namespace {

using Engine::AudioMix::Dbfs;
using Engine::AudioMix::Measure;
constexpr float kFrame = 1.0f / 60;
constexpr int kRate = Engine::NullAudioBackend::kRate;

struct Session {
  std::unique_ptr<Korvanta::App::Game> game;
  Engine::World* w = nullptr;
  std::shared_ptr<Engine::NullAudioBackend> mixer = std::make_shared<Engine::NullAudioBackend>();
  std::vector<float> mix;
  double owed = 0;  // samples of the frames stepped, not yet rendered

  Session() {
    Korvanta::App::Options options;
    options.headless = true;
    options.settingsPath = ":memory:";
    // The local test ad network, so that a revive can be watched for.
    options.sets = {"ads.androidAppKey=test-app-key", "ads.loadSeconds=0.1", "ads.rewardedSeconds=1",
                    "ads.interstitialSeconds=0.5"};
    game = Korvanta::App::Boot(options);
    w = game->world.get();
    w->audio().keepLog = true;
    w->audio().SetBackend(mixer);  // after the scene, as the window and the page open the device
  }
  void Frames(int n, Korvanta::App::Autopilot* pilot = nullptr) {
    for (int i = 0; i < n; ++i) {
      if (pilot) pilot->BeforeFrame();
      w->Step(kFrame);
      owed += kFrame * kRate;
      const size_t count = static_cast<size_t>(owed);
      owed -= static_cast<double>(count);
      const size_t at = mix.size();
      mix.resize(at + count);
      mixer->Render(mix.data() + at, count);
    }
  }
  // A settings button: the popup opens first when it is closed.
  void PressSetting(const std::string& name) {
    const std::string group = "Canvas/MainMenu/Settings/";
    if (!Engine::Ui::FindByPath(*w, group + "SettingsOpen")->activeInHierarchy()) Press(group + "ButtonSettings");
    Press(group + "SettingsOpen/" + name);
  }
  void Press(const std::string& path) {
    auto* go = Engine::Ui::FindByPath(*w, path);
    ASSERT_NE(go, nullptr) << path;
    ASSERT_TRUE(Engine::Ui::EventSystem::PressCenterOf(go)) << path;
    Frames(1);
  }
  std::vector<float> Since(size_t from) const { return {mix.begin() + static_cast<long>(from), mix.end()}; }
};

// One clip at the volume the game played it, alone through the mixer.
Engine::AudioMix::Level Alone(const std::string& clip, float volume) {
  static const std::map<std::string, Engine::AudioClipPtr> clips = {
      {"StartGame", Korvanta::Content::Sounds::StartGame()},
      {"PassWall", Korvanta::Content::Sounds::PassWall()},
      {"NearMiss", Korvanta::Content::Sounds::NearMiss()},
      {"Gem", Korvanta::Content::Sounds::Gem()},
      {"Crash", Korvanta::Content::Sounds::Crash()},
      {"Revive", Korvanta::Content::Sounds::Revive()},
      {"ButtonPress", Korvanta::Content::Sounds::ButtonPress()},
      {"ChestOpened", Korvanta::Content::Sounds::ChestOpened()},
      {"Purchase", Korvanta::Content::Sounds::Purchase()},
      {"LevelUp", Korvanta::Content::Sounds::LevelUp()},
  };
  Engine::NullAudioBackend solo;
  solo.PlayOneShot(clips.at(clip), volume);
  return Measure(solo.Render(clips.at(clip)->length()), kRate);
}

}  // namespace

TEST(GameSounds, WithSoundOnTheMusicPlaysAndEveryEventIsHeardOverIt) {
  Engine::Debug::Capture adLines;  // the ad service's notices stay out of the output
  Session s;
  s.Frames(30);
  // A fresh install starts with the sound off: nothing is heard.
  EXPECT_EQ(Measure(s.Since(0), kRate).peak, 0);
  const size_t soundOn = s.mix.size();
  s.PressSetting("Audio");
  s.Frames(120);
  const auto menu = Measure(s.Since(soundOn), kRate);
  EXPECT_GT(Dbfs(menu.rms), -40) << "the menu's music is silent";

  // The music button off and on again: silent, then the music again.
  s.PressSetting("Music");
  s.Frames(10);  // the press's own click
  const size_t musicOff = s.mix.size();
  s.Frames(60);
  EXPECT_EQ(Measure(s.Since(musicOff), kRate).peak, 0);
  s.PressSetting("Music");
  const size_t musicOn = s.mix.size();
  s.Frames(60);
  EXPECT_GT(Dbfs(Measure(s.Since(musicOn), kRate).rms), -40) << "the music did not come back";

  // Rich enough to buy; a level is ten rings. A clumsy autopilot plays as a player would: it
  // crashes soon, revives, opens chests and shops on the way.
  Korvanta::Settings::SetInt("_totalGems", 100000);
  s.w->LoadScene("Game");
  s.Frames(5);
  Korvanta::App::Autopilot pilot(*s.w, 0.1f, 3);
  const auto music = Measure(Korvanta::Content::Sounds::Music() ? [] {
    Engine::NullAudioBackend solo;
    solo.PlayVoice(Korvanta::Content::Sounds::Music(), 1, true);
    return solo.Render(Korvanta::Content::Sounds::Music()->length());
  }()
                                                                : std::vector<float>{},
                             kRate);
  std::map<std::string, float> heard;  // clip → the volume it was played at
  const std::vector<std::string> events = {"StartGame", "PassWall",    "NearMiss",    "Gem",      "Crash",
                                           "Revive",    "ButtonPress", "ChestOpened", "Purchase", "LevelUp"};
  for (int second = 0; second < 400 && heard.size() < events.size(); ++second) {
    s.Frames(60, &pilot);
    for (const auto& p : s.w->audio().log) heard.emplace(p.clip, p.volume);
  }

  std::printf("%-12s              peak %6.1f dBFS  rms %6.1f  loudest 50 ms %6.1f\n", "Music", Dbfs(music.peak),
              Dbfs(music.rms), Dbfs(music.loudest));
  for (const std::string& event : events) {
    SCOPED_TRACE(event);
    auto it = heard.find(event);
    ASSERT_NE(it, heard.end()) << "never played";
    const auto level = Alone(event, it->second);
    std::printf("%-12s volume %.2f  peak %6.1f dBFS  rms %6.1f  loudest 50 ms %6.1f\n", event.c_str(), it->second,
                Dbfs(level.peak), Dbfs(level.rms), Dbfs(level.loudest));
    // Its loudest 50 ms stand clear of the music's average and reach over the music's peaks.
    EXPECT_GT(Dbfs(level.loudest), Dbfs(music.rms) + 6);
    EXPECT_GT(Dbfs(level.loudest), Dbfs(music.loudest));
  }
  EXPECT_LT(Measure(s.mix, kRate).peak, 1.0f) << "the mix clips";
}
