#include "app/UiDump.h"

#include "core/Printable.h"
#include "engine/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiTree.h"

namespace Korvanta::App {

int RunUiScript(Engine::World& world, const Options& options, std::FILE* out, std::FILE* err) {
  Engine::Ui::Screen::Of(world).SetSize(options.width, options.height);
  const int frames = options.frames >= 0 ? options.frames : 10;
  world.StepFrames(frames);
  // What --type gives after the presses before it: typed, and the frames stepped that take it.
  auto typeDue = [&](size_t pressed) {
    bool any = false;
    for (const auto& t : options.typing)
      if (t.afterPresses == pressed) {
        world.input().TypeText(t.text);
        any = true;
      }
    if (any) world.StepFrames(frames > 0 ? frames : 1);
  };
  size_t pressed = 0;
  for (const auto& path : options.presses) {
    typeDue(pressed++);
    Engine::GameObject* element = Engine::Ui::FindByPath(world, path);
    if (!element) {
      std::fprintf(err, "korvanta: --press %s: no element has this path\n", Engine::Printable(path).c_str());
      return 2;
    }
    if (!Engine::Ui::EventSystem::Current(world)) {
      std::fprintf(err, "korvanta: --press %s: the scene has no UI event system\n", Engine::Printable(path).c_str());
      return 2;
    }
    if (!Engine::Ui::EventSystem::PressCenterOf(element)) {
      std::fprintf(err, "korvanta: --press %s: the element is not shown\n", Engine::Printable(path).c_str());
      return 2;
    }
    world.StepFrames(frames > 0 ? frames : 1);  // at least the frame that dispatches the tap
  }
  typeDue(pressed);
  if (options.dumpUi)
    for (const auto& info : Engine::Ui::ShownElements(world))
      std::fprintf(out, "%s\n", Engine::Ui::FormatElement(info).c_str());
  return 0;
}

}  // namespace Korvanta::App
