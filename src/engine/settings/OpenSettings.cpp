#include "engine/settings/OpenSettings.h"

#include <cstdio>

#include "core/MemorySettings.h"

#ifdef __EMSCRIPTEN__
#include "engine/settings/LocalStorageSettings.h"
#else
#include "engine/settings/SqliteSettings.h"
#endif

namespace Engine {

std::unique_ptr<SettingsStore> OpenSettings(const std::string& path, MergePolicy merge, bool verbose) {
  if (path == ":memory:") return std::make_unique<MemorySettings>();
#ifdef __EMSCRIPTEN__
  (void)verbose;
  return std::make_unique<LocalStorageSettings>(std::move(merge));
#else
  SqliteSettings::Options options;
  options.merge = std::move(merge);
  if (verbose)
    options.trace = [](const std::string& line) {
      std::fprintf(stderr, "korvanta: settings: %s\n", line.c_str());
      std::fflush(stderr);
    };
  return std::make_unique<SqliteSettings>(path.empty() ? SqliteSettings::DefaultPath() : path, std::move(options));
#endif
}

}  // namespace Engine
