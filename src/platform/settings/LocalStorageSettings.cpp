#include "platform/settings/LocalStorageSettings.h"

#include <emscripten.h>

#include <cstdio>
#include <cstdlib>

#include "platform/settings/StoredText.h"

namespace {

// Strings cross as UTF-8 with an explicit length, so keys and values may hold any character.
// The JS side catches everything: a browser with storage switched off throws on any access.
// (No `===` in here: the preprocessor splits it into `== =`.)
EM_JS(int, krv_storage_count, (), {
  try {
    return window.localStorage.length;
  } catch (e) {
    return 0;
  }
});

// Writes the key (which = 0) or value (which = 1) of entry i into buf; returns the bytes it
// needs, so a caller with too small a buffer can ask again.
EM_JS(int, krv_storage_entry, (int i, int which, char* buf, int size), {
  try {
    var key = window.localStorage.key(i);
    if (key == null) return -1;
    var text = which == 0 ? key : window.localStorage.getItem(key);
    if (text == null) return -1;
    var need = lengthBytesUTF8(text) + 1;
    if (need <= size) stringToUTF8(text, buf, size);
    return need;
  } catch (e) {
    return -1;
  }
});

EM_JS(int, krv_storage_set, (const char* key, const char* value), {
  try {
    window.localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
    return 1;
  } catch (e) {
    return 0;
  }
});

EM_JS(int, krv_storage_remove, (const char* key), {
  try {
    window.localStorage.removeItem(UTF8ToString(key));
    return 1;
  } catch (e) {
    return 0;
  }
});

constexpr std::string_view kPrefix = "korvanta.";

bool ReadEntry(int i, int which, std::string& out) {
  std::string buf(64, '\0');
  int need = krv_storage_entry(i, which, buf.data(), static_cast<int>(buf.size()));
  if (need < 0) return false;
  if (need > static_cast<int>(buf.size())) {
    buf.assign(static_cast<size_t>(need), '\0');
    if (krv_storage_entry(i, which, buf.data(), need) != need) return false;
  }
  out.assign(buf.c_str());
  return true;
}

}  // namespace

namespace Engine {

LocalStorageSettings::LocalStorageSettings() {
  int count = krv_storage_count();
  int skipped = 0;
  for (int i = 0; i < count; ++i) {
    std::string key, value;
    if (!ReadEntry(i, 0, key) || key.compare(0, kPrefix.size(), kPrefix) != 0) continue;
    if (!ReadEntry(i, 1, value) || !StoredText::Decode(value, std::string_view(key).substr(kPrefix.size()), memory_))
      ++skipped;
  }
  if (skipped)
    std::fprintf(stderr, "korvanta: stored settings that could not be read keep their defaults (%d of them)\n",
                 skipped);
}

void LocalStorageSettings::WriteUnsavedChanges() {
  bool ok = true;
  for (auto it = unsaved_.begin(); it != unsaved_.end();) {
    std::string stored = std::string(kPrefix) + *it;
    bool done = memory_.TypeOf(*it) == Type::None
                    ? krv_storage_remove(stored.c_str())
                    : krv_storage_set(stored.c_str(), StoredText::Encode(memory_, *it).c_str());
    if (!done) {
      ok = false;
      break;
    }
    it = unsaved_.erase(it);
  }
  if (ok && failing_) std::fprintf(stderr, "korvanta: settings are saved again\n");
  if (!ok && !failing_)
    std::fprintf(stderr,
                 "korvanta: the browser refused to save settings; the game goes on with the changes in memory and "
                 "tries again at the next change\n");
  failing_ = !ok;
}

}  // namespace Engine
