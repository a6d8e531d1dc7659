#pragma once
// The keyboard's way into the UI: Space or Enter presses the main button of the screen on top.
// A layout marks each screen's main action, the button that takes the player on, with a MainButton
// beside the Button; the mark does nothing else. Of the marked buttons that are shown and
// interactable, the lowest rank wins, and among equal ranks the topmost. A button counts only
// where a press at its centre would reach it, so a screen covered by an advertisement is not
// pressed through it.

#include "engine/Component.h"
#include "engine/World.h"

namespace Engine::Ui {

class MainButton : public Component {
 public:
  int rank = 0;  // lower wins where several can be pressed at once
};

[[nodiscard]] GameObject* FindMainButton(const World& world);
// Queues a press and release at the main button's centre; false when there is none.
bool PressMainButton(const World& world);

}  // namespace Engine::Ui
