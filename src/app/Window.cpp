#include "app/Window.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <memory>
#include <thread>

#include "app/Autopilot.h"
#include "app/Boot.h"
#include "engine/audio/openal/OpenAlBackend.h"
#include "engine/glfw/GlfwWindow.h"
#include "engine/render/FrameDrawer.h"
#include "engine/render/FrameLoop.h"
#include "stored/StoredKeys.h"

namespace Korvanta::App {

namespace {
// Ctrl+C in the terminal closes the window as its close button would, so the game ends cleanly.
std::atomic<bool> interrupted{false};
// Only stores to an atomic, since little else is allowed inside a signal handler; the main loop
// reads the flag once per pass.
void OnSignal(int) { interrupted = true; }
}  // namespace

int RunWindow(const Options& options) {
  Engine::GlfwWindow::Config config;
  config.width = options.width;
  config.height = options.height;
  std::string error;
  auto window = Engine::GlfwWindow::Create(config, error);
  if (!window) {
    std::fprintf(
        stderr,
        "korvanta: cannot open a window: %s\n  (--headless plays without one; --screenshot FILE draws offscreen)\n",
        error.c_str());
    return 1;
  }
  Engine::Gfx::FrameDrawer drawer;
  if (!drawer.Init()) {
    std::fprintf(stderr, "korvanta: cannot draw: %s\n", drawer.error().c_str());
    return 1;
  }
  std::printf("korvanta: %s\n", Engine::Gfx::GlRenderer::Describe().c_str());
  auto game = Boot(options);
  if (!game) return 2;
  Engine::World& world = *game->world;
  if (auto sound = Engine::OpenAlBackend::Open()) world.audio().SetBackend(sound);
  // The scene's resolution: the command line's, else the stored preference (auto by default).
  drawer.resolution().SetFixed(options.renderScaleGiven
                                   ? options.renderScale
                                   : Engine::Gfx::ResolutionScale::FromStored(world.settings().GetFloat(
                                         StoredKeys::kRenderScale.name, StoredKeys::kRenderScale.FloatFallback())));

  Engine::Gfx::FrameLoop loop(world, &drawer);
  std::unique_ptr<Autopilot> pilot;
  if (options.autopilot) {  // a demo: the autopilot plays in the window
    pilot = std::make_unique<Autopilot>(world, options.skill, options.seed);
    loop.autopilot = [&] { pilot->BeforeFrame(); };
  }
  loop.Resize(window->framebufferWidth(), window->framebufferHeight());
  window->onResize = [&](int w, int h) { loop.Resize(w, h); };
  window->onPointerDown = [&](float x, float y) { loop.PointerDown(x, y); };
  window->onPointerMove = [&](float x, float y) { loop.PointerMove(x, y); };
  window->onPointerUp = [&](float x, float y) { loop.PointerUp(x, y); };
  if (window->focused()) loop.FocusChanged(true);
  window->onFocus = [&](bool focused) { loop.FocusChanged(focused); };
  window->onIconify = [&](bool iconified) {
    if (iconified) loop.SetPaused(true);
  };
  window->onKey = [&](Engine::Key key) { loop.KeyPressed(key); };
  window->onCharacters = [&](const std::string& utf8) { loop.CharactersTyped(utf8); };

  const double started = Engine::GlfwWindow::Time();
  const int64_t firstFrame = world.time().frameCount;
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  while (!window->ShouldClose() && !interrupted) {
    window->PollEvents();
    if (window->iconified()) {  // nothing to show; wait for the window to come back
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      continue;
    }
    window->SetSwapInterval(loop.swapInterval());
    loop.UpdateAndDraw(Engine::GlfwWindow::Time());
    window->SwapBuffers();
    loop.FrameShown(Engine::GlfwWindow::Time());
    double next = loop.nextFrameTime();
    double now = Engine::GlfwWindow::Time();
    if (next > now) std::this_thread::sleep_for(std::chrono::duration<double>(next - now));
  }
  const double seconds = Engine::GlfwWindow::Time() - started;
  const int64_t frames = world.time().frameCount - firstFrame;
  std::printf("korvanta: %lld frames in %.1f s (%.0f per second)\n", static_cast<long long>(frames), seconds,
              seconds > 0 ? static_cast<double>(frames) / seconds : 0.0);
  return 0;
}

}  // namespace Korvanta::App
