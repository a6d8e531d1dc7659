#include "app/Screenshot.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <cstdio>
#include <memory>

#include "app/Autopilot.h"
#include "app/Boot.h"
#include "platform/glfw/OffscreenContext.h"
#include "platform/render/Renderer.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiTree.h"

namespace Korvanta::App {

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
  if (rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4) return false;
  return stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

int RunScreenshot(const Options& options) {
  const int w = options.width, h = options.height;
  std::string error;
  auto context = Engine::OffscreenContext::Create(w, h, 4, error);
  if (!context) {
    std::fprintf(stderr, "korvanta: cannot draw offscreen: %s\n", error.c_str());
    return 1;
  }
  Engine::Gfx::Renderer renderer;
  if (!renderer.Init()) {
    std::fprintf(stderr, "korvanta: cannot draw: %s\n", renderer.error().c_str());
    return 1;
  }
  Engine::Ui::Screen::SetSize(w, h);
  auto game = Boot(options);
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
  auto ready = [&] {
    return !options.shotWhen.empty() && Engine::Ui::IsShownElement(Engine::Ui::FindByPath(world, options.shotWhen));
  };
  const int frames = options.frames >= 0 ? options.frames : (options.shotWhen.empty() ? 60 : 60 * 600);
  for (int i = 0; i < frames && (i == 0 || !ready()); ++i) step();  // a scene shows everything until it starts
  // Presses as in the headless UI script: each one a tap, then the same number of frames.
  for (const std::string& path : options.presses) {
    Engine::GameObject* element = Engine::Ui::FindByPath(world, path);
    if (!Engine::Ui::EventSystem::PressCenterOf(element)) {
      std::fprintf(stderr, "korvanta: --press %s: %s\n", path.c_str(), element ? "not shown" : "no such element");
      return 2;
    }
    for (int i = 0; i < (options.frames >= 0 ? options.frames : 60) && !ready(); ++i) step();
  }
  if (!options.shotWhen.empty() && !ready())
    std::fprintf(stderr, "korvanta: %s was not shown within %d frames; the picture shows the last one\n",
                 options.shotWhen.c_str(), stepped);
  context->Bind();
  renderer.Render(world, w, h);
  auto pixels = context->ReadPixels();
  if (!WritePng(options.screenshot, w, h, pixels)) {
    std::fprintf(stderr, "korvanta: cannot write %s\n", options.screenshot.c_str());
    return 1;
  }
  const auto& stats = renderer.builder().list().stats;
  std::printf("screenshot: %s, %dx%d, scene \"%s\" after %d frames, %d draw calls, %d objects (%d culled), %d UI elements\n",
              options.screenshot.c_str(), w, h, world.activeSceneName().c_str(), stepped, renderer.drawCalls(),
              stats.objects, stats.culled, stats.uiElements);
  return !options.shotWhen.empty() && !ready() ? 1 : 0;
}

}  // namespace Korvanta::App
