#pragma once
// Listeners that the layout adds to screen events: the scene's own wiring. They are added while
// the scene is built, before the screens' creation steps and the controller's listeners, and are
// owned by the layout's object they belong to.

#include <utility>

#include "core/Event.h"

namespace Korvanta::Content::Layout {

inline const char kLayoutBinding = 0;

template <class Event, class Fn>
void Bind(Event& event, Engine::ListenerOwner* owner, Fn&& fn) {
  event.AddListener(owner, &kLayoutBinding, std::forward<Fn>(fn));
}

}  // namespace Korvanta::Content::Layout
