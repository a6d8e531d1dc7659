#pragma once
// Marks a screen's main action (start, continue, no thanks, close), the button that Space or
// Enter presses on a desktop keyboard. Layouts put it beside the Button; it does nothing else.

#include "engine/Component.h"

namespace Engine::Ui {

class MainButton : public Component {};

}  // namespace Engine::Ui
