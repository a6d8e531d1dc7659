// The sound a player hears, measured: the Game scene played headless with sound on (the menu, the
// music toggled, then an autopilot through crashes, revives, chests and the store), mixed in
// software. Prints peak and RMS per effect and of the music, in dBFS; with a path, writes the
// whole mix as a wave file to listen to.
//
//   build/native/bench/sound_mix [out.wav]

#include <cstdio>

#include "content/game/SoundSession.h"
#include "core/Settings.h"
#include "engine/services/DebugLog.h"

int main(int argc, char** argv) {
  using Engine::AudioMix::Dbfs;
  Engine::Debug::Capture adLines;
  SoundTest::Session s;
  if (!s.w) return 1;
  s.Frames(30);
  s.PressSetting("Audio");
  s.Frames(10);  // the press's own click
  const size_t menuFrom = s.mix.size();
  s.Frames(600);  // ten seconds of the menu: the music alone
  const auto menu = Engine::AudioMix::Measure(s.Since(menuFrom), SoundTest::kRate);
  s.w->settings().SetInt("_totalGems", 100000);
  s.w->LoadScene("Game");
  const auto heard = s.PlayUntilEverythingIsHeard(1200);

  std::printf("%-12s %6s %10s %10s %14s\n", "sound", "volume", "peak dBFS", "RMS dBFS", "loudest 50 ms");
  const auto music = SoundTest::MusicAlone();
  std::printf("%-12s %6.2f %10.1f %10.1f %14.1f\n", "Music loop", 1.0, Dbfs(music.peak), Dbfs(music.rms),
              Dbfs(music.loudest));
  std::printf("%-12s %6s %10.1f %10.1f %14.1f\n", "Menu (mix)", "", Dbfs(menu.peak), Dbfs(menu.rms),
              Dbfs(menu.loudest));
  for (const auto& [name, clip] : SoundTest::Effects()) {
    auto it = heard.find(name);
    if (it == heard.end()) {
      std::printf("%-12s never played\n", name.c_str());
      continue;
    }
    const auto level = SoundTest::Alone(clip, it->second);
    std::printf("%-12s %6.2f %10.1f %10.1f %14.1f\n", name.c_str(), it->second, Dbfs(level.peak), Dbfs(level.rms),
                Dbfs(level.loudest));
  }
  const auto all = Engine::AudioMix::Measure(s.mix, SoundTest::kRate);
  std::printf("whole mix, %.0f s: peak %.1f dBFS (%s)\n", static_cast<double>(s.mix.size()) / SoundTest::kRate,
              Dbfs(all.peak), all.peak < 1 ? "no clipping" : "CLIPS");
  if (argc > 1) {
    std::string error;
    if (!Engine::AudioMix::WriteWav(argv[1], s.mix, SoundTest::kRate, error)) {
      std::fprintf(stderr, "sound_mix: %s\n", error.c_str());
      return 1;
    }
    std::printf("wrote %s\n", argv[1]);
  }
  return 0;
}
