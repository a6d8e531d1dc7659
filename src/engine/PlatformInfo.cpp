#include "engine/PlatformInfo.h"

#include <cctype>

#ifndef __EMSCRIPTEN__
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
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
  // xdg-open gets the address as one argument; no shell parses it. It runs as a grandchild so
  // that it never lingers as our zombie, and a close-on-exec pipe tells whether it started.
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return false;
  const char* argv[] = {"xdg-open", url.c_str(), nullptr};
  pid_t child = fork();
  if (child < 0) {
    close(fds[0]);
    close(fds[1]);
    return false;
  }
  if (child == 0) {
    close(fds[0]);
    pid_t grandchild = fork();
    if (grandchild == 0) execvp(argv[0], const_cast<char* const*>(argv));
    if (grandchild <= 0) {  // exec or fork failed
      int err = errno;
      (void)!write(fds[1], &err, sizeof err);
    }
    _exit(grandchild < 0 ? 1 : 0);
  }
  close(fds[1]);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  int err = 0;
  ssize_t got;
  while ((got = read(fds[0], &err, sizeof err)) < 0 && errno == EINTR) {
  }
  close(fds[0]);
  return got == 0;  // end of file: the exec went through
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
  if (startsWith("https://"))
    rest = 8;
  else if (startsWith("http://"))
    rest = 7;
  else
    return false;
  // A host must follow the scheme.
  if (url.size() <= rest || url[rest] == '/' || url[rest] == '?' || url[rest] == '#') return false;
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
