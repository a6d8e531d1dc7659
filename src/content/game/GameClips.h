#pragma once
// The short animation clips of the Game scene: what each trigger looks like.

#include "engine/Animator.h"

namespace Korvanta::Content::Clips {

// On the player's "Planes": the plane flies in from behind, bursts apart, comes back.
Engine::AnimationClipPtr PlayerStart();
Engine::AnimationClipPtr PlayerExplode();
Engine::AnimationClipPtr PlayerRevive();
// Banks the plane with the "Vertical" parameter (the drag of this step); set as onUpdate.
void BankWithDrag(Engine::Animator& animator, float dt);

// On the canvas: the HUD drops in; a flash at the crash.
Engine::AnimationClipPtr CanvasGameStart();
Engine::AnimationClipPtr CanvasGameOver();
// The crash flash's own fade, on a clip player of the flash ("Fade").
Engine::AnimationClipPtr FlashFade();

// On a gem pickup: the pickup swells and vanishes.
Engine::AnimationClipPtr GemTake();

}  // namespace Korvanta::Content::Clips
