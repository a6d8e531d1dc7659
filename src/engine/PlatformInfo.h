#pragma once
// What the game knows of the device it runs on, and the one outside call it may make: opening
// a web address in the system browser.

#include <string>
#include <string_view>

namespace Engine {

enum class PlatformKind { Desktop, Phone, Console, Other };

namespace PlatformInfo {
PlatformKind Kind();
void SetKind(PlatformKind kind);  // backends set it at start; tests may too
std::string AppVersion();
// Opens an http or https address in the system browser, with no shell involved. Anything else
// (another scheme, control characters, spaces) is refused. Returns whether it was handed over.
bool OpenURL(std::string_view url);
// Whether an address is one OpenURL would hand over.
bool IsSafeURL(std::string_view url);
// Backends may replace how an address is opened (the web build asks the browser); tests record.
void SetURLOpener(bool (*opener)(const std::string& url));
}  // namespace PlatformInfo

}  // namespace Engine
