#pragma once
// Makes a button the selected element whenever this is enabled, so that keyboard and gamepad
// navigation start from it.

#include "engine/Component.h"

namespace Korvanta {

class KRVSelectButton : public Engine::Component {
 public:
  Engine::Weak<Engine::GameObject> selectedButton;
  void OnEnable() override;
};

}  // namespace Korvanta
