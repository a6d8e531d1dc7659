#pragma once
// The numbers the Game scene is built from: pace, progression, geometry of the tunnel and the
// plane. Geometry is in world units; the tunnel axis is Z. The feel of the drag, which the
// settings screen shares, is content/ui/DragFeel.h.

#include "content/ui/DragFeel.h"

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

}  // namespace Korvanta::Content::Tuning
