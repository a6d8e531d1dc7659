#pragma once
// The flying models of the ten planes of the store. Each is a template object with its own
// low-poly mesh in vertex colours: nose towards +Z, wings along X, and within the bounds below
// so that every plane fits through the openings of the rings as the default one does (the
// player's collider is a sphere of its own; the model is only what is drawn).

#include <memory>

#include "engine/Rendering.h"
#include "engine/World.h"

namespace Korvanta::Content {

inline constexpr int kPlaneCount = 10;
inline constexpr float kPlaneHalfSpan = 0.45f;
inline constexpr float kPlaneHalfLength = 0.45f;
inline constexpr float kPlaneHalfHeight = 0.22f;

// The mesh of plane `index` (0..9), built once and shared.
std::shared_ptr<Engine::Mesh> PlaneMesh(int index);
// The template of plane `index`: an object "Plane<index>" with the mesh.
Engine::Prefab PlaneModel(int index);

}  // namespace Korvanta::Content
