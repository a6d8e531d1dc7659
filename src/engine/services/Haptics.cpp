#include "engine/services/Haptics.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace Engine {

void Haptics::LightImpact() {
  if (!enabled) return;
  ++pulses_;
#ifdef __EMSCRIPTEN__
  // A short pulse; browsers without vibration (or without a user gesture yet) ignore it.
  // clang-format off
  EM_ASM({
    if (navigator.vibrate) navigator.vibrate(10);
  });
  // clang-format on
#endif
}

void Haptics::HeavyImpact() {
  if (!enabled) return;
  ++heavyPulses_;
#ifdef __EMSCRIPTEN__
  // clang-format off
  EM_ASM({
    if (navigator.vibrate) navigator.vibrate([70, 40, 50]);
  });
  // clang-format on
#endif
}

}  // namespace Engine
