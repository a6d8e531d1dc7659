#pragma once
// The keyboard's way into the UI: Space or Enter presses the main button of the screen on top.
// That is the topmost shown, interactable button marked with Ui::MainButton; without a marked
// one, the topmost whose name says it is a main action (start, continue, no thanks, close...).
// A button counts only where a press at its centre would reach it, so a screen covered by an
// advertisement is not pressed through it.

#include "engine/World.h"

namespace Engine::Gfx {

[[nodiscard]] GameObject* FindMainButton(const World& world);
// Queues a press and release at the main button's centre; false when there is none.
bool PressMainButton(const World& world);

}  // namespace Engine::Gfx
