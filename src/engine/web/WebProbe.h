#pragma once
// A read-only view of the game for the page's tests: `window.korvanta.state()` asks the game for
// a fresh snapshot (a JSON object built by the source) each time it is called. It runs between
// frames on the page's one thread and only reads, so a test can never disturb the game.

#include <functional>
#include <string>

namespace Engine::Web::WebProbe {
// Installs `window.korvanta` with `source` building the snapshot.
void Install(std::function<std::string()> source);
}  // namespace Engine::Web::WebProbe
