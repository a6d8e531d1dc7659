#include "platform/settings/OpenSettings.h"

#include "core/MemorySettings.h"

#ifdef __EMSCRIPTEN__
#include "platform/settings/LocalStorageSettings.h"
#else
#include "platform/settings/SqliteSettings.h"
#endif

namespace Engine {

std::unique_ptr<Korvanta::SettingsStore> OpenSettings(const std::string& path) {
  if (path == ":memory:") return std::make_unique<Korvanta::MemorySettings>();
#ifdef __EMSCRIPTEN__
  return std::make_unique<LocalStorageSettings>();
#else
  return std::make_unique<SqliteSettings>(path.empty() ? SqliteSettings::DefaultPath() : path);
#endif
}

}  // namespace Engine
