#pragma once
// Stored settings in the browser's localStorage. Keys are prefixed with "korvanta." and values
// carry their type (StoredText.h). Reads come from an in-memory copy taken at start; each change
// is written at once, or, where the browser has Web Locks, as soon as this tab's turn to write
// comes (a few milliseconds: tabs write one at a time, see the .cpp). A write the browser refuses
// (storage full or switched off) keeps the value in memory and is tried again with the next write.
// A storage that refused to be read at start is not written until it has been read; each change
// is then merged with what it holds by the key's rule, as the native store does
// (core/WriteThroughSettings.h).

#include <set>
#include <string>

#include "core/WriteThroughSettings.h"

namespace Engine {

class LocalStorageSettings final : public WriteThroughSettings {
 public:
  explicit LocalStorageSettings(MergePolicy merge = {});
  ~LocalStorageSettings() override;
  LocalStorageSettings(const LocalStorageSettings&) = delete;
  LocalStorageSettings& operator=(const LocalStorageSettings&) = delete;
  // Reads the storage again if another tab stored something since (the `storage` event told).
  bool Reload() override;
  // Reads, merges and writes every waiting change now: this tab's turn to write has come (or the
  // browser has no Web Locks to take turns by).
  void WriteNow();

 private:
  bool Read(bool atStart);
  bool ReadAll(MemorySettings& rows, int& skipped);
  void ReadLate() override;
  void WriteUnsavedChanges() override;

  bool failing_ = false;
  bool skippedReported_ = false;
};

}  // namespace Engine
