#pragma once
// Stored settings in an SQLite file, readable by any SQLite tool:
//   settings(key TEXT PRIMARY KEY, type 'int'|'float'|'string', value)
// Reads come from an in-memory copy. Every write (or group of writes, Settings::Together) is its
// own transaction, committed before the call (or the group) returns (WAL, synchronous=NORMAL: a
// killed process loses nothing it was told was saved).
// Another copy of the game may write the same file: a write takes the write lock first, reads
// the key as the file holds it and writes the merge by the key's rule (core/WriteThroughSettings.h).
// The log is copied into the file by a thread of its own (a passive checkpoint), never inside a
// write.
// Nothing here stops the game, and nothing here lowers what the file holds:
// - a file that is not a settings database, or is damaged, is moved aside and the game starts
//   from what could still be read of it (often nothing: the defaults);
// - a database of another program (tables, none of them ours) is left untouched, and the game
//   keeps its settings in memory;
// - a file that can be read but not written (read-only file or folder, full disk) is read, and
//   its values are what the game shows; writes that fail are kept in memory and tried again with
//   the next write;
// - a file that cannot be read at all at start (locked by another program, unreadable) is not
//   written until it has been read; the game plays from the defaults, and once the file can be
//   read each change is merged with what it holds by the key's rule (SetMergePolicy).
// While the game runs the file is in WAL mode; a clean close leaves it in rollback-journal mode,
// with no -wal or -shm beside it, so that any tool reads it, even on a full disk or in a
// read-only folder.

#include <functional>
#include <memory>
#include <string>

#include "core/MemorySettings.h"
#include "core/WriteThroughSettings.h"

namespace Engine {

class SqliteSettings final : public WriteThroughSettings {
 public:
  // Where each problem is told, one line each; stderr unless a test listens.
  using Reporter = std::function<void(const std::string& line)>;

  struct Options {
    Reporter report;
    MergePolicy merge;
    // Where every write is told, one line each, before it is committed; none when empty.
    Reporter trace;
    // How long to wait for another program's lock on the file: at start and at the last save
    // before closing, and when it is opened again during play (never stalling a frame).
    int startBusyMs = 1000;
    int playBusyMs = 0;
  };

  // Opens or creates the file, creating missing folders.
  explicit SqliteSettings(std::string path, Reporter report = {});
  SqliteSettings(std::string path, Options options);
  // Tries once more to save what is unsaved, then closes the file.
  ~SqliteSettings() override;
  SqliteSettings(const SqliteSettings&) = delete;
  SqliteSettings& operator=(const SqliteSettings&) = delete;

  // $XDG_DATA_HOME/korvanta/settings.db, else ~/.local/share/korvanta/settings.db.
  static std::string DefaultPath();

  [[nodiscard]] const std::string& path() const { return path_; }
  // Whether the file is open and the last write reached it.
  [[nodiscard]] bool saving() const;
  // Reads the file again (another copy of the game may have written it); see SettingsStore.
  bool Reload() override;
  // Where a damaged file was moved; empty when none was.
  [[nodiscard]] const std::string& movedAsidePath() const { return movedAside_; }

 private:
  struct Db;
  enum class Verdict { Ok, Damaged, Busy, Unusable, Foreign };
  void Open(bool atStart);
  Verdict Prepare(Db& db, MemorySettings& rows, std::string& why);
  static Verdict Check(Db& db, MemorySettings& rows, std::string& why);
  static Verdict LoadRows(Db& db, MemorySettings& rows, std::string& why);
  bool ReadUnwritable(MemorySettings& rows, std::string& why) const;
  bool MoveAside(const std::string& why, size_t readable);
  void ReadLate() override;
  void WriteUnsavedChanges() override;
  // The file was removed (or another put in its place) while the game ran: open it again.
  void FollowRemovedFile();
  void Flush();
  bool WriteNow(std::string& why);
  bool WriteUnsaved(std::string& why, int& rc);
  void Report(const std::string& line) const;

  std::string path_;
  std::string shown_;  // the path as the reports print it: no escape or line break reaches a terminal
  Options options_;
  std::unique_ptr<Db> db_;
  std::string openWhy_;           // why the file is not open, for the failed-write line
  bool failing_ = false;          // a failed write was told; told again only after a success
  bool openReported_ = false;     // a file that cannot be opened is told once
  bool removedReported_ = false;  // a file removed or replaced under the game is told once
  bool closing_ = false;
  bool foreign_ = false;  // another program's database: never written
  std::string movedAside_;
};

}  // namespace Engine
