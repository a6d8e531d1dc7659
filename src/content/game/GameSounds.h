#pragma once
// The run's sound effects, synthesised once per process.

#include "platform/Audio.h"

namespace Korvanta::Content::Sounds {
Engine::AudioClipPtr StartGame();
Engine::AudioClipPtr PassWall();
Engine::AudioClipPtr Gem();
Engine::AudioClipPtr NearMiss();
Engine::AudioClipPtr Crash();
}  // namespace Korvanta::Content::Sounds
