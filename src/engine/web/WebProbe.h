#pragma once
// A view of the game for the page's tests: `window.korvanta.state()` asks the game for a fresh
// snapshot (a JSON object built by the source) each time it is called. Named calls added before
// Install become `window.korvanta.NAME(text)`: a plain one returns the text its function gives;
// an answering one returns a promise of the JSON object it gives, or a rejection with the line
// after "error: ". They run between frames on the page's one thread.

#include <functional>
#include <string>

namespace Engine::Web::WebProbe {
using Call = std::function<std::string(const std::string&)>;
void AddCall(const std::string& name, Call call);
void AddAnsweringCall(const std::string& name, Call call);
// Installs `window.korvanta` with `source` building the snapshot.
void Install(std::function<std::string()> source);
}  // namespace Engine::Web::WebProbe
