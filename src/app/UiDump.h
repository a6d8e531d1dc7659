#pragma once
// Headless inspection of the UI: step the scene, tap elements by their full path as a finger
// would (through the event system, at the element's centre), and print every shown element.

#include <cstdio>

#include "app/Options.h"

namespace Engine {
class World;
}

namespace Korvanta::App {

// Steps `frames` frames (10 when not given), then for each press taps the element and steps the
// same number of frames again; prints the shown elements when asked. Returns the exit status:
// 2 when a press names no element or one that is not shown.
int RunUiScript(Engine::World& world, const Options& options, std::FILE* out = stdout, std::FILE* err = stderr);

}  // namespace Korvanta::App
