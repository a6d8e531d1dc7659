#pragma once
// What the game asks of the page around it: whether the device is played by touch, opening an
// address in a new tab, a short vibration, and telling the page's loader that the game draws.

#include <functional>
#include <string>

namespace Engine::Web {

namespace WebPage {
// A touch screen is the main pointer (phones, tablets).
[[nodiscard]] bool IsTouchDevice();
// The browser draws WebGL without a GPU (SwiftShader, llvmpipe): multisampling there halves the
// frame rate, so the canvas goes without it.
[[nodiscard]] bool IsSoftwareRenderer();
// Opens the address in a new tab with no link back to this page.
bool OpenInNewTab(const std::string& url);
// A short vibration where the browser offers one (Android's browsers do; iOS does not).
bool Vibrate(int milliseconds);
// The first frame is drawn: the loader hides its overlay. `shown` runs once the browser has put
// that frame on the screen (two animation frames on), for the start's work that can wait: run
// earlier, it took the cores the browser needs to show the picture.
void FirstFrameDrawn(std::function<void()> shown);
// A named moment of the start in the page's performance timeline ("korvanta-" and the name),
// for the start-time benchmark and the browser's profiler.
void Mark(const char* name);
// A query parameter of the page's address, or the fallback.
[[nodiscard]] std::string QueryParameter(const std::string& name, const std::string& fallback = {});
}  // namespace WebPage

}  // namespace Engine::Web
