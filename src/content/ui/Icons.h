#pragma once
// The game's icons, which its layouts name as sprites: "gem", "plane" and "chest". Registered
// with the renderer's shapes once, with the scenes.

namespace Korvanta::Content {
void RegisterIcons();
}  // namespace Korvanta::Content
