#include "engine/settings/LocalStorageSettings.h"

#include <emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include "engine/settings/StoredText.h"

namespace {

// Strings cross as UTF-8 with an explicit length, so keys and values may hold any character.
// The JS side catches everything: a browser with storage switched off throws on any access.
// (No `===` in here: the preprocessor splits it into `== =`.)
// -1: the storage cannot be read at all (switched off, or refused at the moment).
EM_JS(int, krv_storage_count, (), {
  try {
    return window.localStorage.length;
  } catch (e) {
    return -1;
  }
});

// Writes the key (which = 0) or value (which = 1) of entry i into buf; returns the bytes it
// needs, so a caller with too small a buffer can ask again; -1 for an entry that is gone, -2
// when the storage refused to be read.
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
    return -2;
  }
});

// The stored text of one key into buf, as krv_storage_entry does: the bytes it needs, -1 for a
// key that is absent, -2 when the storage refused to be read.
EM_JS(int, krv_storage_get, (const char* key, char* buf, int size), {
  try {
    var text = window.localStorage.getItem(UTF8ToString(key));
    if (text == null) return -1;
    var need = lengthBytesUTF8(text) + 1;
    if (need <= size) stringToUTF8(text, buf, size);
    return need;
  } catch (e) {
    return -2;
  }
});

// Another tab of the site stored something: the `storage` event comes to every other tab. What
// it stored is read when the game asks (krv_storage_take_changed).
EM_JS(void, krv_storage_listen, (), {
  window.addEventListener(
      'storage', function(e) {
        if (e.key == null || e.key.indexOf('korvanta.') == 0) Module.krvStorageChanged = true;
      });
});

EM_JS(int, krv_storage_take_changed, (), {
  var changed = !!Module.krvStorageChanged;
  Module.krvStorageChanged = false;
  return changed ? 1 : 0;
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

// A browser keeps a copy of localStorage in each tab's process and tells the other tabs of a
// write only a moment later, so a tab's read, merge and write can start from a value another tab
// has already replaced, and that tab's change is lost (two tabs banking gems at once kept one
// tab's gems). Where the browser has Web Locks, writes therefore go one tab at a time: under the
// lock `korvanta~settings`, a tab first waits until its copy holds the serial number that the
// last writer wrote after its changes (the writer names it in a lock of its own, and the lock
// manager is one for every tab), so that the read sees every earlier write. Without Web Locks (a
// page on plain HTTP from another machine) a write goes at once, as before. The tab's changes
// wait in memory meanwhile, a few milliseconds; leaving the page writes what still waits at once.
// 1: the write of `owner` is on its way; 0: no Web Locks here, write at once.
EM_JS(int, krv_storage_write_later, (void* owner), {
  if (typeof navigator == 'undefined' || !navigator.locks || !navigator.locks.request || !navigator.locks.query)
    return 0;
  var s = Module.krvStorageSync;
  if (!s) {
    var serialKey = 'korvanta~serial';
    var named = 'korvanta~serial.';
    s = Module.krvStorageSync = {waiting : new Set(), running : false, held : null, poke : null};
    s.serialNow = function() {
      try {
        return Number(window.localStorage.getItem(serialKey)) || 0;
      } catch (e) {
        return 0;
      }
    };
    s.writeAll = function() {
      var owners = Array.from(s.waiting);
      s.waiting.clear();
      owners.forEach(function(o) { _krv_storage_write_now(o); });
    };
    window.addEventListener(
        'storage', function() {
          if (s.held && s.serialNow() > s.held.serial) {
            s.held.release();
            s.held = null;
          }
          if (s.poke) s.poke();
        });
    // A page that goes away has no time left to wait for the lock.
    window.addEventListener(
        'pagehide', function() { s.writeAll(); });
    var caughtUp = function(want) {
      var until = Date.now() + 2000;
      return new Promise(function(done) {
        var check = function() {
          if (s.serialNow() >= want || Date.now() > until) {
            s.poke = null;
            done();
          } else {
            s.poke = check;
            setTimeout(check, 5);
          }
        };
        check();
      });
    };
    var pass = function() {
      return navigator.locks.query().then(function(q) {
        var want = 0;
        (q.held || []).forEach(function(l) {
          if (l.name && l.name.indexOf(named) == 0) want = Math.max(want, Number(l.name.slice(named.length)) || 0);
        });
        return caughtUp(want).then(function() {
          s.writeAll();
          var serial = Math.max(s.serialNow(), want) + 1;
          try {
            window.localStorage.setItem(serialKey, String(serial));
          } catch (e) {
          }
          if (s.held) s.held.release();
          s.held = null;
          // Held until another tab writes a later serial: the next writer finds it in the query.
          return new Promise(function(granted) {
            navigator.locks.request(
                named + serial, {mode : 'shared'}, function() {
                  return new Promise(function(release) {
                    s.held = {serial : serial, release : release};
                    granted();
                  });
                });
          });
        });
      });
    };
    s.run = function() {
      s.running = true;
      navigator.locks.request('korvanta~settings', pass).catch(function() { s.writeAll(); }).then(function() {
        s.running = false;
        if (s.waiting.size) s.run();
      });
    };
  }
  s.waiting.add(owner);
  if (!s.running) s.run();
  return 1;
});

// The store is going away: nothing more is written for it later.
EM_JS(void, krv_storage_forget, (void* owner), {
  if (Module.krvStorageSync) Module.krvStorageSync.waiting.delete(owner);
});

constexpr std::string_view kPrefix = "korvanta.";

enum class Entry { Read, Gone, Refused };

Entry ReadEntry(int i, int which, std::string& out) {
  std::string buf(64, '\0');
  int need = krv_storage_entry(i, which, buf.data(), static_cast<int>(buf.size()));
  if (need < 0) return need == -2 ? Entry::Refused : Entry::Gone;
  if (need > static_cast<int>(buf.size())) {
    buf.assign(static_cast<size_t>(need), '\0');
    int again = krv_storage_entry(i, which, buf.data(), need);
    if (again == -2) return Entry::Refused;
    if (again != need) return Entry::Gone;
  }
  out.assign(buf.c_str());
  return Entry::Read;
}

// One key's stored text now; Gone when it is absent.
Entry ReadItem(const std::string& key, std::string& out) {
  std::string buf(64, '\0');
  int need = krv_storage_get(key.c_str(), buf.data(), static_cast<int>(buf.size()));
  if (need < 0) return need == -2 ? Entry::Refused : Entry::Gone;
  if (need > static_cast<int>(buf.size())) {
    buf.assign(static_cast<size_t>(need), '\0');
    int again = krv_storage_get(key.c_str(), buf.data(), need);
    if (again == -2) return Entry::Refused;
    if (again != need) return Entry::Gone;
  }
  out.assign(buf.c_str());
  return Entry::Read;
}

}  // namespace

namespace Engine {

LocalStorageSettings::LocalStorageSettings(MergePolicy merge) {
  SetMergePolicy(std::move(merge));
  krv_storage_listen();
  if (!Read(true))
    std::fprintf(stderr,
                 "korvanta: the browser refused to read the stored settings; the game starts from default settings, "
                 "keeps this session's changes in memory and merges them into the storage once it can be read, so "
                 "that no stored progress is lowered\n");
}

bool LocalStorageSettings::Reload() {
  if (!hasRead() || !krv_storage_take_changed()) return false;
  MemorySettings rows;
  int skipped = 0;
  return ReadAll(rows, skipped) && Adopt(rows);
}

bool LocalStorageSettings::ReadAll(MemorySettings& rows, int& skipped) {
  int count = krv_storage_count();
  if (count < 0) return false;
  for (int i = 0; i < count; ++i) {
    std::string key, value;
    Entry got = ReadEntry(i, 0, key);
    if (got == Entry::Refused) return false;
    if (got == Entry::Gone || key.compare(0, kPrefix.size(), kPrefix) != 0) continue;
    got = ReadEntry(i, 1, value);
    if (got == Entry::Refused) return false;
    if (got == Entry::Gone || !StoredText::Decode(value, std::string_view(key).substr(kPrefix.size()), rows)) ++skipped;
  }
  return true;
}

bool LocalStorageSettings::Read(bool atStart) {
  MemorySettings rows;
  int skipped = 0;
  if (!ReadAll(rows, skipped)) return false;
  if (skipped && !skippedReported_)
    std::fprintf(stderr, "korvanta: stored settings that could not be read keep their defaults (%d of them)\n",
                 skipped);
  skippedReported_ = skippedReported_ || skipped;
  Loaded(rows, atStart);
  if (!atStart)
    std::fprintf(stderr,
                 "korvanta: the stored settings can be read now; what this session changed is merged into them, so "
                 "that no stored progress is lowered\n");
  return true;
}

void LocalStorageSettings::ReadLate() { Read(false); }

LocalStorageSettings::~LocalStorageSettings() {
  krv_storage_forget(this);
  if (!unsaved_.empty()) WriteNow();
}

void LocalStorageSettings::WriteUnsavedChanges() {
  // Before the storage has been read, WriteNow writes nothing and says so at once.
  if (!hasRead() || !krv_storage_write_later(this)) WriteNow();
}

void LocalStorageSettings::WriteNow() {
  bool ok = hasRead();  // never written before it is read
  // Another tab shares the storage: each key is read, merged and written in this one step, which
  // no other tab's script runs in between.
  bool refused = false;
  auto now = [&refused](std::string_view key) -> StoredValue {
    std::string text;
    Entry got = ReadItem(std::string(kPrefix) + std::string(key), text);
    if (got == Entry::Refused) refused = true;
    MemorySettings one;
    if (got != Entry::Read || !StoredText::Decode(text, key, one)) return std::nullopt;
    return *one.Find(key);
  };
  std::vector<std::pair<std::string, StoredValue>> merged;
  if (ok)
    for (auto& key : unsaved_) merged.emplace_back(key, ToStore(key, now));
  ok = ok && !refused;
  for (auto& [key, value] : merged) {
    if (!ok) break;
    std::string stored = std::string(kPrefix) + key;
    bool done;
    if (!value) {
      done = krv_storage_remove(stored.c_str());
    } else {
      done = krv_storage_set(stored.c_str(), StoredText::Encode(*value).c_str());
    }
    if (!done) {
      ok = false;
      break;
    }
    Stored(key, value);
    unsaved_.erase(key);
  }
  if (ok && failing_) std::fprintf(stderr, "korvanta: settings are saved again\n");
  if (!ok && !failing_)
    std::fprintf(stderr, hasRead() ? "korvanta: the browser refused to save settings; the game goes on with the "
                                     "changes in memory and tries again at the next change\n"
                                   : "korvanta: the browser still refuses to read the stored settings; the game goes "
                                     "on with the changes in memory and merges them into the storage once it can "
                                     "be read\n");
  failing_ = !ok;
}

}  // namespace Engine

// The lock is this tab's: the waiting changes of `owner` are read, merged and written now.
extern "C" EMSCRIPTEN_KEEPALIVE void krv_storage_write_now(void* owner) {
  static_cast<Engine::LocalStorageSettings*>(owner)->WriteNow();
}
