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
#include <set>
#include <string>

#include "core/MemorySettings.h"
#include "core/Settings.h"

namespace Engine {

class SqliteSettings final : public Korvanta::SettingsStore {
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

  [[nodiscard]] Type TypeOf(std::string_view key) const override { return memory_.TypeOf(key); }
  [[nodiscard]] int GetInt(std::string_view key, int fallback) const override { return memory_.GetInt(key, fallback); }
  [[nodiscard]] float GetFloat(std::string_view key, float fallback) const override {
    return memory_.GetFloat(key, fallback);
  }
  [[nodiscard]] std::string GetString(std::string_view key, std::string_view fallback) const override {
    return memory_.GetString(key, fallback);
  }
  void SetInt(std::string_view key, int value) override;
  void SetFloat(std::string_view key, float value) override;
  void SetString(std::string_view key, std::string_view value) override;
  void DeleteKey(std::string_view key) override;

  [[nodiscard]] const std::string& path() const { return path_; }
  // Whether the file is open and the last write reached it.
  [[nodiscard]] bool saving() const;
  // Changes kept only in memory, waiting for the next write to reach the file.
  [[nodiscard]] size_t unsavedChanges() const { return unsaved_.size(); }
  // Where a damaged file was moved; empty when none was.
  [[nodiscard]] const std::string& movedAsidePath() const { return movedAside_; }

 private:
  struct Db;
  enum class Verdict { Ok, Damaged, Unusable };
  void Open(bool initial);
  Verdict Prepare(Db& db, Korvanta::MemorySettings& rows, std::string& why);
  static Verdict LoadRows(Db& db, Korvanta::MemorySettings& rows, std::string& why);
  bool MoveAside(const std::string& why, size_t readable);
  void Write(const std::string& key);
  void Flush();
  bool WriteUnsaved(std::string& why);
  void Report(const std::string& line) const;

  std::string path_;
  Reporter report_;
  Korvanta::MemorySettings memory_;
  std::unique_ptr<Db> db_;
  // Keys whose stored row lags behind memory (absent from memory: the row is to be deleted).
  std::set<std::string, std::less<>> unsaved_;
  bool failing_ = false;       // a failed write was told; told again only after a success
  bool openReported_ = false;  // a file that cannot be opened is told once
  std::string movedAside_;
};

}  // namespace Engine
