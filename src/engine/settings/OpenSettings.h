#pragma once
// The settings store for a way of running the game: ":memory:" keeps nothing; otherwise the
// browser's localStorage on the web, and an SQLite file on the desktop and headless (an empty
// path is the user's data folder). `merge` says how each key is merged when the store could
// not be read at start and is read later (core/SettingsMerge.h).

#include <memory>
#include <string>

#include "core/Settings.h"
#include "core/SettingsMerge.h"

namespace Engine {
// `verbose`: every write is told on standard error (the native store).
std::unique_ptr<SettingsStore> OpenSettings(const std::string& path, MergePolicy merge = {}, bool verbose = false);
}  // namespace Engine
