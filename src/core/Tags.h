#pragma once
// The tags the engine itself knows: the camera it draws with and an object's tag until one is
// given. The game's own tags are in run/GameTags.h.

namespace Engine::Tags {
inline constexpr const char* MainCamera = "MainCamera";
inline constexpr const char* Untagged = "Untagged";
}  // namespace Engine::Tags
