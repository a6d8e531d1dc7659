#include "platform/PlatformInfo.h"

#include <cctype>

#ifndef __EMSCRIPTEN__
#include <spawn.h>
#include <sys/wait.h>
extern char** environ;
#endif

#ifndef KRV_APP_VERSION
#define KRV_APP_VERSION "0.1.0"
#endif

namespace Engine::PlatformInfo {
namespace {
PlatformKind kind = PlatformKind::Desktop;
bool (*urlOpener)(const std::string&) = nullptr;

bool DefaultOpener(const std::string& url) {
#ifdef __EMSCRIPTEN__
  (void)url;
  return false;
#else
  // xdg-open gets the address as one argument; no shell parses it.
  pid_t pid;
  const char* argv[] = {"xdg-open", url.c_str(), nullptr};
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0) return false;
  return true;
#endif
}
}  // namespace

PlatformKind Kind() { return kind; }
void SetKind(PlatformKind k) { kind = k; }
std::string AppVersion() { return KRV_APP_VERSION; }
void SetURLOpener(bool (*opener)(const std::string&)) { urlOpener = opener; }

bool IsSafeURL(std::string_view url) {
  auto startsWith = [&](std::string_view p) {
    if (url.size() < p.size()) return false;
    for (size_t i = 0; i < p.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(url[i])) != p[i]) return false;
    return true;
  };
  size_t rest;
  if (startsWith("https://")) rest = 8;
  else if (startsWith("http://")) rest = 7;
  else return false;
  if (url.size() <= rest) return false;
  for (char ch : url) {
    auto c = static_cast<unsigned char>(ch);
    if (c <= 0x20 || c == 0x7f) return false;
  }
  return true;
}

bool OpenURL(std::string_view url) {
  if (!IsSafeURL(url)) return false;
  std::string u(url);
  return urlOpener ? urlOpener(u) : DefaultOpener(u);
}

}  // namespace Engine::PlatformInfo
