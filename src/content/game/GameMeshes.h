#pragma once
// The low-poly meshes of the Game scene, built once and shared by every copy. Faces are flat
// (each triangle has its own vertices and normal) and vertex colours white, so the materials
// give the colour.

#include <memory>

#include "engine/Rendering.h"

namespace Korvanta::Content::Meshes {

// A wall: a sector of the ring centred on +X, between the wall radii, kWallDepth deep.
std::shared_ptr<Engine::Mesh> Wall();
// The thin outer band every ring stands on.
std::shared_ptr<Engine::Mesh> Frame();
// A gem: an elongated octahedron.
std::shared_ptr<Engine::Mesh> Gem();
// A loose shard for the spinning backdrop.
std::shared_ptr<Engine::Mesh> Shard();

}  // namespace Korvanta::Content::Meshes
