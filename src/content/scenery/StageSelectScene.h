#pragma once
// The scene "StageSelect": a stage selector over three stages (the run, the screen tour and the
// ad test), with the menu components around it, in front of a slowly turning view of the
// ground. Element paths: "Canvas/Prev", "Canvas/Next", "Canvas/Start", "Canvas/Sound",
// "Canvas/StageName", "Canvas/HighScore", "Canvas/StarBarBack/StarBar", "Canvas/Hint",
// "Canvas/Tip".

#include "engine/World.h"

namespace Korvanta::Content {

inline constexpr const char* StageSelectScene = "StageSelect";

void BuildStageSelectScene(Engine::World& world);
void RegisterStageSelectScene(Engine::World& world);

}  // namespace Korvanta::Content
