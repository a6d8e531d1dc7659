#include "engine/settings/OpenSettings.h"

#include "core/MemorySettings.h"

#ifdef __EMSCRIPTEN__
#include "engine/settings/LocalStorageSettings.h"
#else
#include "engine/settings/SqliteSettings.h"
#endif

namespace Engine {

std::unique_ptr<SettingsStore> OpenSettings(const std::string& path, MergePolicy merge) {
  if (path == ":memory:") return std::make_unique<MemorySettings>();
#ifdef __EMSCRIPTEN__
  return std::make_unique<LocalStorageSettings>(std::move(merge));
#else
  SqliteSettings::Options options;
  options.merge = std::move(merge);
  return std::make_unique<SqliteSettings>(path.empty() ? SqliteSettings::DefaultPath() : path, std::move(options));
#endif
}

}  // namespace Engine
