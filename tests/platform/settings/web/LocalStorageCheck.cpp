// Driven by run.sh under node with a stand-in localStorage (fake-storage.js): reads what is
// stored, writes each type, and meets a write the browser refuses. Prints one line per check.

#include <cstdio>

#include "platform/settings/LocalStorageSettings.h"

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
  check(s.unsavedChanges() == 0, "writes went through");
  s.SetInt("refused", 1);
  check(s.unsavedChanges() == 1 && s.GetInt("refused", 0) == 1, "a refused write stays in memory");
  return failures;
}
