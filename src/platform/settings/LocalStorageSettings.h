#pragma once
// Stored settings in the browser's localStorage, each write at once. Keys are prefixed with
// "korvanta." and values carry their type (StoredText.h). Reads come from an
// in-memory copy taken at start; a write the browser refuses (storage full or switched off)
// keeps the value in memory and is tried again with the next write.

#include <set>
#include <string>

#include "core/WriteThroughSettings.h"

namespace Engine {

class LocalStorageSettings final : public Korvanta::WriteThroughSettings {
 public:
  LocalStorageSettings();

 private:
  void WriteUnsavedChanges() override;

  bool failing_ = false;
};

}  // namespace Engine
