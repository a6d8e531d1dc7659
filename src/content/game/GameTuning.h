#pragma once
// The numbers the Game scene is built from: pace, progression, geometry of the tunnel and the
// plane, and the feel of the drag. Geometry is in world units; the tunnel axis is Z.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "core/Settings.h"
#include "stored/StoredKeys.h"

namespace Korvanta::Content::Tuning {

// Pace and progression. A run starts gently and eases up to the controller's target speed.
inline constexpr float kMoveSpeed = 2.5f;
inline constexpr float kMilesPerLevel = 10;
inline constexpr int kColorChangeRate = 5;

// The ring: twelve walls, each a 30-degree sector between two radii.
inline constexpr float kWallInnerRadius = 1.0f;
inline constexpr float kWallOuterRadius = 3.0f;
inline constexpr float kWallDepth = 0.6f;
// The wall's collider: a box along the sector's middle, a little wider than the sector at the
// flight radius so that two neighbouring walls leave no gap the plane could slip through.
inline constexpr float kWallColliderWidth = 1.1f;
inline constexpr float kFrameInnerRadius = 3.05f;
inline constexpr float kFrameOuterRadius = 3.35f;
inline constexpr float kSectionTriggerHalfSize = 3.4f;

// The plane flies this far from the axis; the rig's roll carries it around.
inline constexpr float kFlightRadius = 2.0f;
inline constexpr float kBodyRadius = 0.3f;
// Walls closer than this to the plane's centre (but not touching the body) are near misses.
inline constexpr float kNearMissRadius = 0.6f;
inline constexpr float kGemRadius = 0.35f;

// Rings behind the camera by more than this are removed, checked this often.
inline constexpr float kSectionDestroyDistance = 6;
inline constexpr float kSectionCheckTime = 1;

// The camera rides on the axis behind the plane.
inline constexpr float kCameraBack = 7.5f;
inline constexpr float kCameraFieldOfView = 70;

// Roll feel: "Mouse X" is points times this, and the controller rolls 35 degrees per unit, so a
// drag across the whole width of a portrait screen (360 points) rolls the plane one turn and one
// wall's width (30 degrees) takes 30 points, about 5 mm of finger travel on a phone: 1/35, the
// default of the stored setting that holds the one chosen in the settings (stored/StoredKeys.h).
inline constexpr float kDragSensitivity = StoredKeys::kDragSensitivity.FloatFallback();
// The settings' steps, in percent of the default: half to twice the default's roll.
inline constexpr std::array<int, 9> kDragSteps{50, 60, 70, 85, 100, 120, 140, 170, 200};
inline constexpr int kDefaultDragStep = 4;

inline float DragSensitivityOfStep(int step) {
  step = std::clamp(step, 0, static_cast<int>(kDragSteps.size()) - 1);
  return kDragSensitivity * static_cast<float>(kDragSteps[static_cast<size_t>(step)]) / 100;
}

// The step a stored sensitivity reads as: the nearest one, so whatever is stored the plane stays
// steerable. Zero or less reads as the weakest step, an endless or huge value as the strongest,
// and a value that is not a number as the default.
inline int DragStepOf(float stored) {
  const int last = static_cast<int>(kDragSteps.size()) - 1;
  if (std::isnan(stored)) return kDefaultDragStep;
  if (stored >= DragSensitivityOfStep(last)) return last;
  int best = 0;
  for (int i = 1; i <= last; ++i)
    if (std::fabs(stored - DragSensitivityOfStep(i)) < std::fabs(stored - DragSensitivityOfStep(best))) best = i;
  return best;
}

// The step the stored drag sensitivity reads as, the default's where none is stored: what the
// scene steers with and the settings screen shows.
inline int StoredDragStep() {
  return DragStepOf(Engine::Settings::GetFloat(StoredKeys::kDragSensitivity.name, kDragSensitivity));
}

}  // namespace Korvanta::Content::Tuning
