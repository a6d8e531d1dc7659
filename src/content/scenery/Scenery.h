#pragma once
// What the scenery adds to a scene that has a player and a camera: the streamed ground, the
// starfield around the camera, the camera shake, the music that survives reloads and the
// sound (music) toggle.

#include "engine/World.h"
#include "engine/geometry/Gradient.h"

namespace Korvanta {
class InfinteStarfield;
class KRVShakeCamera;
class KRVToggleSound;
class TerrainControllerSimple;
}  // namespace Korvanta

namespace Korvanta::Content {

struct SceneryRefs {
  // What the ground streams around: the object whose position is the flight (the rig).
  Engine::GameObject* player = nullptr;
  // The main camera's object (tagged "MainCamera"). The shake goes on it, so a touch function
  // or any component reaches it with the named message "StartShake" on the "MainCamera" tag.
  Engine::GameObject* camera = nullptr;
  // Height-to-colour map of the ground; no keys: TerrainGradient().
  Engine::Gradient terrainGradient;
  // A UI element with an image that becomes the sound toggle (dimmed while off). None: the
  // toggle sits on an object of its own and still applies the stored choice to the music.
  Engine::GameObject* soundToggle = nullptr;
};

struct SceneryObjects {
  TerrainControllerSimple* terrain = nullptr;
  InfinteStarfield* starfield = nullptr;  // null when the camera already carries a starfield
  KRVShakeCamera* shake = nullptr;        // the camera's, added when it had none
  Engine::GameObject* music = nullptr;    // this load's music object (the survivor keeps playing)
  KRVToggleSound* soundToggle = nullptr;
};

// Adds the scenery; call it inside the scene builder, after the player and the camera exist.
// Missing refs skip what needs them (no player: no ground; no camera: no starfield or shake).
// - Ground: a TerrainControllerSimple on "Terrain" with the tile template "Ground" (cell 2, a
//   9 x 9 block, the ground 14 to 28 units below the flight axis: the height scale is negative,
//   so the relief hangs below the tiles' zero level and the tunnel stays clear).
// - A starfield on the child "Starfield" of the camera, unless the camera's tree has one.
// - The camera shake on the camera, unless it has one (then its settings are kept).
// - "Music": tagged "Music", a KRVGlobalMusic and a looping AudioSource with Sounds::Music();
//   on a reload the new copy gives way to the one already playing.
// - A KRVToggleSound driving the music's volume under the stored key "SoundVolume". Its
//   ToggleSound is a named message; bind a button's onClick to it.
SceneryObjects AddScenery(Engine::World& world, const SceneryRefs& refs);

// The same for a flight rig with a child "Main Camera", in the form the Game scene's
// addScenery hook takes.
void AddSceneryToRig(Engine::World& world, Engine::GameObject* rig);

// The ground tile template: MeshFilter, MeshRenderer (shared vertex-coloured material) and
// GenerateMeshSimple.
Engine::Prefab GroundTile();
// Dusk colours: pale peaks, violet slopes, deep valleys (the noise value 0 is a peak here).
Engine::Gradient TerrainGradient();

}  // namespace Korvanta::Content
