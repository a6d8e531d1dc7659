#pragma once
// The tags and reserved names that the game's objects are found by.

#include "core/Tags.h"

namespace Korvanta::Tags {
using Engine::Tags::MainCamera;
inline constexpr const char* GameController = "GameController";
inline constexpr const char* Player = "Player";
inline constexpr const char* Wall = "wall";
inline constexpr const char* Piece = "Piece";
inline constexpr const char* CanvasNearMiss = "CanvasNearMiss";
inline constexpr const char* Music = "Music";
// Not a tag: as a touch function's target it stands for the object that touched the block.
inline constexpr const char* TouchTarget = "TouchTarget";
}  // namespace Korvanta::Tags
