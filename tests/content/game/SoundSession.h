#pragma once
// The Game scene played headless with its sound rendered offscreen through the silent
// backend's mixer, frame by frame, as a device would hear it; and the effects of the scene by
// the names the game plays them under. Shared by the sound test and the mix tool in bench/.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/Autopilot.h"
#include "app/Boot.h"
#include "app/Options.h"
#include "content/game/GameSounds.h"
#include "content/scenery/Sounds.h"
#include "engine/Audio.h"
#include "engine/AudioMix.h"
#include "engine/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiTree.h"

namespace SoundTest {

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
    // The local ad network, so that a revive can be watched for.
    options.sets = {"ads.androidAppKey=test-app-key", "ads.loadSeconds=0.1", "ads.rewardedSeconds=1",
                    "ads.interstitialSeconds=0.5"};
    game = Korvanta::App::Boot(options);
    if (!game) return;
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
  bool Press(const std::string& path) {
    if (!Engine::Ui::EventSystem::PressCenterOf(Engine::Ui::FindByPath(*w, path))) return false;
    Frames(1);
    return true;
  }
  // A settings button: the popup opens first when it is closed.
  bool PressSetting(const std::string& name) {
    const std::string group = "Canvas/MainMenu/Settings/";
    auto* open = Engine::Ui::FindByPath(*w, group + "SettingsOpen");
    if (!open) return false;
    if (!open->activeInHierarchy() && !Press(group + "ButtonSettings")) return false;
    return Press(group + "SettingsOpen/" + name);
  }
  [[nodiscard]] std::vector<float> Since(size_t from) const {
    return {mix.begin() + static_cast<long>(from), mix.end()};
  }

  // Sound on, then a clumsy autopilot plays (rich enough to buy; a level is ten rings): it
  // crashes soon, revives, opens chests and shops on the way. Stops once every effect of
  // `Effects()` was heard or after `seconds`; gives each effect heard with its volume.
  std::map<std::string, float> PlayUntilEverythingIsHeard(float seconds);
};

// The effects a player causes, by the clip names the game plays them under.
inline const std::vector<std::pair<std::string, Engine::AudioClipPtr>>& Effects() {
  namespace S = Korvanta::Content::Sounds;
  static const std::vector<std::pair<std::string, Engine::AudioClipPtr>> effects = {
      {"StartGame", S::StartGame()},
      {"PassWall", S::PassWall()},
      {"NearMiss", S::NearMiss()},
      {"Gem", S::Gem()},
      {"Crash", S::Crash()},
      {"Revive", S::Revive()},
      {"ButtonPress", S::ButtonPress()},
      {"ChestOpened", S::ChestOpened()},
      {"Purchase", S::Purchase()},
      {"LevelUp", S::LevelUp()},
      {"GemTick", S::GemTick()},
  };
  return effects;
}

// A clip alone through the mixer at the volume the game played it.
inline Engine::AudioMix::Level Alone(const Engine::AudioClipPtr& clip, float volume) {
  Engine::NullAudioBackend solo;
  solo.PlayOneShot(clip, volume);
  return Engine::AudioMix::Measure(solo.Render(clip->length()), kRate);
}

// The music loop once through, alone.
inline Engine::AudioMix::Level MusicAlone() {
  const auto music = Korvanta::Content::Sounds::Music();
  Engine::NullAudioBackend solo;
  solo.PlayVoice(music, 1, true);
  return Engine::AudioMix::Measure(solo.Render(music->length()), kRate);
}

inline std::map<std::string, float> Session::PlayUntilEverythingIsHeard(float seconds) {
  std::map<std::string, float> heard;
  Korvanta::App::Autopilot pilot(*w, 0.1f, 3);
  auto everything = [&] {
    for (const auto& [name, clip] : Effects())
      if (!heard.count(name)) return false;
    return true;
  };
  for (float t = 0; t < seconds && !everything(); t += 1) {
    Frames(60, &pilot);
    for (const auto& p : w->audio().log) {
      auto [it, first] = heard.emplace(p.clip, p.volume);
      if (!first) it->second = std::max(it->second, p.volume);
    }
  }
  return heard;
}

}  // namespace SoundTest
