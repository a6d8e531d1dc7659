// Driven by run.sh under node with a stand-in localStorage (fake-storage.js): reads what is
// stored, writes each type, meets a write the browser refuses, and a storage that refuses to be
// read at start and later can be. Prints one line per check.

#include <emscripten.h>

#include <cstdio>

#include "engine/settings/LocalStorageSettings.h"

int main() {
  Engine::LocalStorageSettings s;
  int failures = 0;
  auto check = [&](bool ok, const char* what) {
    std::printf("%s %s\n", ok ? "ok" : "FAIL", what);
    failures += ok ? 0 : 1;
  };
  check(s.GetInt("_level", -1) == 3, "stored integer read back");
  check(s.GetFloat("SoundVolume", -1) == 0.5f, "stored float read back");
  check(s.GetString("name", "-") == "h\xc3\xa9llo", "stored UTF-8 string read back");
  check(!s.HasKey("bad"), "a stored text that is not ours is skipped");
  check(!s.HasKey("other"), "keys without our prefix are not ours");
  s.SetInt("_level", 5);
  s.SetFloat("SoundVolume", 1.0f / 3);
  s.SetString("name", "\"q\" ; --");
  s.DeleteKey("gone");
  check(s.UnsavedChanges() == 0, "writes went through");
  s.SetInt("refused", 1);
  check(s.UnsavedChanges() == 1 && s.GetInt("refused", 0) == 1, "a refused write stays in memory");

  // Storage switched off at start: the game plays from the defaults and writes nothing until it
  // has read what is stored; then each change is merged with it.
  auto rules = [](std::string_view key) {
    if (key == "_totalGems") return Engine::MergeRule::AddChange(0);
    if (key == "_highScore") return Engine::MergeRule::Larger();
    return Engine::MergeRule::Latest();
  };
  EM_ASM({ globalThis.krvStorageOff = true; });
  Engine::LocalStorageSettings late(rules);
  check(!late.hasRead() && late.GetInt("_highScore", 0) == 0, "a storage that cannot be read: the defaults");
  late.SetInt("_highScore", 50);
  late.SetInt("_totalGems", 30);
  check(late.UnsavedChanges() == 2, "nothing written before it is read");
  EM_ASM({ globalThis.krvStorageOff = false; });
  late.SetInt("_totalGems", 40);
  check(late.hasRead() && late.UnsavedChanges() == 0, "read once it can be, then written");
  // Every write is a merge, and the session then shows what was stored: 87 + 40 gems, the best 393.
  check(late.GetInt("_totalGems", 0) == 127 && late.GetInt("_highScore", 0) == 393,
        "the session shows the merged values");
  return failures;
}
