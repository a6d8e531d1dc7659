#pragma once
// The screens' main actions: the buttons that Space or Enter presses on a desktop keyboard
// (engine/ui/MainButton.h). Where several can be pressed at once, the earlier in this list wins:
// a tap that skips the gem count, then start, continue, no thanks, close, next.

#include "engine/GameObject.h"
#include "engine/ui/MainButton.h"

namespace Korvanta::Content::MainAction {

enum Rank : int { SkipCount, Start, Continue, NoThanks, Close, Next };

inline Engine::GameObject* Mark(Engine::GameObject* button, Rank rank) {
  button->AddComponent<Engine::Ui::MainButton>()->rank = rank;
  return button;
}

}  // namespace Korvanta::Content::MainAction
