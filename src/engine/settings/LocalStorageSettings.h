#pragma once
// Stored settings in the browser's localStorage, each write at once. Keys are prefixed with
// "korvanta." and values carry their type (StoredText.h). Reads come from an
// in-memory copy taken at start; a write the browser refuses (storage full or switched off)
// keeps the value in memory and is tried again with the next write. A storage that refused to
// be read at start is not written until it has been read; each change is then merged with what
// it holds by the key's rule, as the native store does (core/WriteThroughSettings.h).

#include <set>
#include <string>

#include "core/WriteThroughSettings.h"

namespace Engine {

class LocalStorageSettings final : public WriteThroughSettings {
 public:
  explicit LocalStorageSettings(MergePolicy merge = {});
  // Reads the storage again if another tab stored something since (the `storage` event told).
  bool Reload() override;

 private:
  bool Read(bool atStart);
  bool ReadAll(MemorySettings& rows, int& skipped);
  void ReadLate() override;
  void WriteUnsavedChanges() override;

  bool failing_ = false;
  bool skippedReported_ = false;
};

}  // namespace Engine
