#pragma once
// Where the game's asset files (the fonts) are found: $KRV_ASSETS, the assets folder beside the
// executable, the build tree's assets folder, and for the fonts the system's DejaVu folder.

#include <string>

namespace Engine::Gfx {

// The full path of an asset such as "fonts/DejaVuSans.ttf", or empty when it is nowhere.
std::string FindAsset(const std::string& relative);

}  // namespace Engine::Gfx
