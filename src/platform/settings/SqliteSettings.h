#pragma once
// Stored settings in an SQLite file, readable by any SQLite tool:
//   settings(key TEXT PRIMARY KEY, type 'int'|'float'|'string', value)
// Reads come from an in-memory copy. Every write is its own transaction, committed before the
// call returns (WAL, synchronous=NORMAL: a killed process loses nothing it was told was saved).
// Nothing here stops the game: a file that is not a settings database, or is damaged, is moved
// aside and the game starts from what could still be read of it (often nothing: the defaults);
// a write that fails (disk full, read-only) keeps the value in memory and is tried again with the
// next write.

#include <functional>
#include <memory>
#include <string>

#include "core/MemorySettings.h"
#include "core/WriteThroughSettings.h"

namespace Engine {

class SqliteSettings final : public Korvanta::WriteThroughSettings {
 public:
  // Where each problem is told, one line each; stderr unless a test listens.
  using Reporter = std::function<void(const std::string& line)>;

  // Opens or creates the file, creating missing folders.
  explicit SqliteSettings(std::string path, Reporter report = {});
  ~SqliteSettings() override;
  SqliteSettings(const SqliteSettings&) = delete;
  SqliteSettings& operator=(const SqliteSettings&) = delete;

  // $XDG_DATA_HOME/korvanta/settings.db, else ~/.local/share/korvanta/settings.db.
  static std::string DefaultPath();

  [[nodiscard]] const std::string& path() const { return path_; }
  // Whether the file is open and the last write reached it.
  [[nodiscard]] bool saving() const;
  // Where a damaged file was moved; empty when none was.
  [[nodiscard]] const std::string& movedAsidePath() const { return movedAside_; }

 private:
  struct Db;
  enum class Verdict { Ok, Damaged, Unusable };
  void Open(bool initial);
  Verdict Prepare(Db& db, Korvanta::MemorySettings& rows, std::string& why);
  static Verdict LoadRows(Db& db, Korvanta::MemorySettings& rows, std::string& why);
  bool MoveAside(const std::string& why, size_t readable);
  void WriteUnsavedChanges() override;
  void Flush();
  bool WriteUnsaved(std::string& why);
  void Report(const std::string& line) const;

  std::string path_;
  Reporter report_;
  std::unique_ptr<Db> db_;
  bool failing_ = false;       // a failed write was told; told again only after a success
  bool openReported_ = false;  // a file that cannot be opened is told once
  std::string movedAside_;
};

}  // namespace Engine
