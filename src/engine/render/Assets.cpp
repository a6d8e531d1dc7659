#include "engine/render/Assets.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

namespace Engine::Gfx {

std::string FindAsset(const std::string& relative) {
  namespace fs = std::filesystem;
  std::vector<fs::path> roots;
  if (const char* env = std::getenv("KRV_ASSETS"); env && *env) roots.emplace_back(env);
#ifdef __EMSCRIPTEN__
  roots.emplace_back("/assets");
#else
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    roots.push_back(exe.parent_path() / "assets");
    roots.push_back(exe.parent_path().parent_path() / "assets");
  }
#endif
#ifdef KRV_BUILD_ASSETS
  roots.emplace_back(KRV_BUILD_ASSETS);
#endif
  for (auto& r : roots) {
    std::error_code e;
    if (fs::is_regular_file(r / relative, e)) return (r / relative).string();
  }
  if (relative.rfind("fonts/", 0) == 0) {
    fs::path system = fs::path("/usr/share/fonts/truetype/dejavu") / relative.substr(6);
    std::error_code e;
    if (fs::is_regular_file(system, e)) return system.string();
  }
  return {};
}

}  // namespace Engine::Gfx
