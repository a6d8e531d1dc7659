#include "app/Screenshot.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <cstdio>

#include "app/Boot.h"
#include "platform/glfw/OffscreenContext.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Screen.h"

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
  const int frames = options.frames >= 0 ? options.frames : 60;
  // The pictures are of what the game shows, not of how fast this machine draws: a steady 60.
  for (int i = 0; i < frames; ++i) world.Step(1.0f / 60);
  context->Bind();
  renderer.Render(world, w, h);
  auto pixels = context->ReadPixels();
  if (!WritePng(options.screenshot, w, h, pixels)) {
    std::fprintf(stderr, "korvanta: cannot write %s\n", options.screenshot.c_str());
    return 1;
  }
  const auto& stats = renderer.builder().list().stats;
  std::printf("screenshot: %s, %dx%d, scene \"%s\" after %d frames, %d draw calls, %d objects (%d culled), %d UI elements\n",
              options.screenshot.c_str(), w, h, world.activeSceneName().c_str(), frames, renderer.drawCalls(),
              stats.objects, stats.culled, stats.uiElements);
  return 0;
}

}  // namespace Korvanta::App
