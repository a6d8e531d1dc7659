#include "app/Screenshot.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <fcntl.h>
#include <stb/stb_image_write.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "app/Autopilot.h"
#include "app/Boot.h"
#include "core/Printable.h"
#include "engine/glfw/OffscreenContext.h"
#include "engine/render/FrameDrawer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTree.h"

namespace Korvanta::App {

namespace {

bool WriteAll(int fd, const std::vector<uint8_t>& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba, std::string* error) {
  auto fail = [&](const char* why) {
    if (error) *error = why;
    return false;
  };
  if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
    return fail("the picture is incomplete");
  // Encoded in memory first: stb's own file writer does not check its writes, so a full disk
  // would pass for success.
  std::vector<uint8_t> png;
  auto append = [](void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
  };
  if (stbi_write_png_to_func(append, &png, width, height, 4, rgba.data(), width * 4) == 0 || png.empty())
    return fail("the picture could not be encoded");

  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    if (S_ISDIR(st.st_mode)) return fail("it is a folder");
    // A device or a pipe (/dev/stdout): written in place, as there is no file to replace.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return fail(std::strerror(errno));
    bool ok = WriteAll(fd, png);
    const int writeError = errno;
    ok = (::close(fd) == 0) && ok;
    return ok ? true : fail(std::strerror(writeError ? writeError : errno));
  }
  // A file beside the target, renamed over it once complete: a full disk leaves the old picture
  // or none, never a cut one.
  std::string temp = path + ".XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return fail(std::strerror(errno));
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0666 & ~mask);
  errno = 0;
  bool ok = WriteAll(fd, png) && ::fsync(fd) == 0;
  int why = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    why = errno;
  }
  if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
    ok = false;
    why = errno;
  }
  if (!ok) {
    ::unlink(temp.c_str());
    return fail(why ? std::strerror(why) : "the file could not be written completely");
  }
  return true;
}

int RunScreenshot(const Options& options) {
  const int w = options.width, h = options.height;
  std::string error;
  auto context = Engine::OffscreenContext::Create(w, h, 4, error);
  if (!context) {
    std::fprintf(stderr, "korvanta: cannot draw offscreen: %s\n", error.c_str());
    return 1;
  }
  Engine::Gfx::FrameDrawer drawer;
  if (!drawer.Init()) {
    std::fprintf(stderr, "korvanta: cannot draw: %s\n", drawer.error().c_str());
    return 1;
  }
  // A picture shows the game, not how fast this machine draws: the full resolution unless a
  // scale is asked for.
  if (options.renderScaleGiven && options.renderScale) drawer.resolution().SetFixed(options.renderScale);
  auto game = Boot(options, std::pair{w, h});
  if (!game) return 2;
  Engine::World& world = *game->world;
  std::unique_ptr<Autopilot> pilot;
  if (options.autopilot) pilot = std::make_unique<Autopilot>(world, options.skill, options.seed);
  // The pictures are of what the game shows, not of how fast this machine draws: a steady 60.
  int stepped = 0;
  auto step = [&] {
    if (pilot) pilot->BeforeFrame();
    world.Step(1.0f / 60);
    ++stepped;
  };
  // --when PATH, or PATH=TEXT for an element that shows that text ("Canvas/Game/Score/Text=7").
  const size_t eq = options.shotWhen.find('=');
  const std::string whenPath = options.shotWhen.substr(0, eq);
  auto ready = [&] {
    Engine::GameObject* element = Engine::Ui::FindByPath(world, whenPath);
    if (!Engine::Ui::IsShownElement(element)) return false;
    if (eq == std::string::npos) return true;
    auto* text = element->GetComponent<Engine::Ui::Text>();
    return text && text->text == options.shotWhen.substr(eq + 1);
  };
  // First the frames (or, with --when, until the element is shown); then the presses, each a
  // tap followed by the same number of frames (60 by default). Once the element has shown, the
  // presses have the game to themselves: the autopilot stops, so it taps nothing else.
  const bool waiting = !options.shotWhen.empty();
  const int frames = options.frames >= 0 ? options.frames : (waiting ? 60 * 600 : 60);
  bool shown = false;
  for (int i = 0; i < frames && !shown; ++i) {
    step();
    shown = ready();
  }
  if (waiting && !shown) {
    std::fprintf(stderr, "korvanta: %s was not shown within %d frames\n", Engine::Printable(options.shotWhen).c_str(),
                 stepped);
    return 1;
  }
  if (waiting) {
    if (!options.presses.empty()) pilot.reset();
    for (int i = 0; i < 30; ++i) step();  // let it settle in
  }
  const int settle = options.frames >= 0 && !waiting ? options.frames : 60;
  auto typeDue = [&](size_t pressed) {
    for (const auto& t : options.typing)
      if (t.afterPresses == pressed) {
        world.input().TypeText(t.text);
        for (int i = 0; i < settle; ++i) step();
      }
  };
  size_t pressed = 0;
  for (const std::string& path : options.presses) {
    typeDue(pressed++);
    Engine::GameObject* element = Engine::Ui::FindByPath(world, path);
    if (!Engine::Ui::EventSystem::PressCenterOf(element)) {
      std::fprintf(stderr, "korvanta: --press %s: %s\n", Engine::Printable(path).c_str(),
                   element ? "not shown" : "no such element");
      return 2;
    }
    for (int i = 0; i < settle; ++i) step();
  }
  typeDue(pressed);
  context->Bind();
  drawer.Draw(world, w, h);
  auto pixels = context->ReadPixels();
  if (std::string why; !WritePng(options.screenshot, w, h, pixels, &why)) {
    std::fprintf(stderr, "korvanta: --screenshot: cannot write %s: %s\n", Engine::Printable(options.screenshot).c_str(),
                 why.c_str());
    return 1;
  }
  const auto& stats = drawer.builder().list().stats;
  std::printf(
      "screenshot: %s, %dx%d, scene \"%s\" after %d frames, %d draw calls, %d objects (%d culled), %d UI elements\n",
      Engine::Printable(options.screenshot).c_str(), w, h, world.activeSceneName().c_str(), stepped, drawer.drawCalls(),
      stats.objects, stats.culled, stats.uiElements);
  return 0;
}

}  // namespace Korvanta::App
