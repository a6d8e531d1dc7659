#include "content/scenery/Scenery.h"

#include <memory>

#include "content/scenery/Sounds.h"
#include "engine/Audio.h"
#include "engine/GameObject.h"
#include "engine/Rendering.h"
#include "run/GameTags.h"
#include "scenery/GenerateMeshSimple.h"
#include "scenery/InfinteStarfield.h"
#include "scenery/KRVShakeCamera.h"
#include "scenery/TerrainControllerSimple.h"
#include "utilities/KRVGlobalMusic.h"
#include "utilities/KRVToggleSound.h"

namespace Korvanta::Content {

using Engine::Color;
using Engine::GameObject;
using Engine::Vec3;

// The single alpha key of 1 keeps the ground opaque over the whole range.
Engine::Gradient TerrainGradient() {
  return Engine::Gradient({{Color(0.78f, 0.70f, 0.95f), 0.0f},
                           {Color(0.46f, 0.34f, 0.78f), 0.35f},
                           {Color(0.22f, 0.16f, 0.48f), 0.6f},
                           {Color(0.07f, 0.05f, 0.18f), 1.0f}},
                          {{1, 0}});
}

Engine::Prefab GroundTile() {
  // One material per process, made on the first call. Being static, it can be used in the lambda
  // below without a capture and outlives every prefab that refers to it.
  static const auto material = [] {
    auto m = std::make_shared<Engine::Material>();
    m->name = "Ground";
    return m;
  }();
  return Engine::Prefab{"Ground", [](Engine::World& w) {
                          GameObject* go = w.CreateObject("Ground");
                          go->AddComponent<Engine::MeshFilter>();
                          go->AddComponent<Engine::MeshRenderer>()->sharedMaterial = material;
                          go->AddComponent<GenerateMeshSimple>();
                          return go;
                        }};
}

SceneryObjects AddScenery(Engine::World& world, const SceneryRefs& refs) {
  SceneryObjects out;
  if (refs.player) {
    out.terrain = world.CreateObject("Terrain")->AddComponent<TerrainControllerSimple>();
    out.terrain->terrainTilePrefab = GroundTile();
    // A tile 20 units wide with cells of 2 has 10 cells to a side, and nine tiles in a row span
    // 180 units.
    out.terrain->terrainSize = Vec3(20, -14, 20);
    out.terrain->cellSize = 2;
    out.terrain->radiusToRender = 4;
    // Only the colour keys decide: a gradient that has alpha keys but no colour keys is replaced
    // as well.
    out.terrain->gradient = refs.terrainGradient.colorKeys().empty() ? TerrainGradient() : refs.terrainGradient;
    out.terrain->playerTransform = refs.player;
  }

  if (refs.camera) {
    if (!refs.camera->GetComponentInChildren<InfinteStarfield>(true)) {
      GameObject* field = world.CreateObject("Starfield", refs.camera);
      auto* display = field->AddComponent<Engine::ParticleSystem>();
      display->worldSpace = true;
      out.starfield = field->AddComponent<InfinteStarfield>();
      out.starfield->starsMax = 80;
      out.starfield->starSize = 0.35f;
      out.starfield->starDistance = 60;
      out.starfield->starClipDistance = 12;
    }
    out.shake = refs.camera->GetComponent<KRVShakeCamera>();
    if (!out.shake) {
      out.shake = refs.camera->AddComponent<KRVShakeCamera>();
      // Nothing shakes until StartShake arrives. The zero in the strength below keeps the movement
      // in x and y.
      out.shake->playOnAwake = false;
      out.shake->strength = Vec3(0.25f, 0.25f, 0);
      out.shake->shakeTime = 0.5f;
    }
  }

  // From here on nothing depends on the player or the camera, so music and toggle are made even
  // when every reference is null.
  out.music = world.CreateObject("Music");
  out.music->SetTag(Tags::Music);
  out.music->AddComponent<KRVGlobalMusic>();  // first, so that a newcomer gives way before it plays
  auto* source = out.music->AddComponent<Engine::AudioSource>();
  source->clip = Sounds::Music();
  source->loop = true;
  source->volume = 1;
  source->playOnAwake = true;

  GameObject* toggleObject = refs.soundToggle ? refs.soundToggle : world.CreateObject("SoundToggle");
  out.soundToggle = toggleObject->AddComponent<KRVToggleSound>();
  // By tag, not by the object made above: after a reload that copy is about to give way and the
  // toggle must drive the music that plays on.
  out.soundToggle->soundObjectTag = Tags::Music;
  return out;
}

// A null rig is accepted: both references stay null, ground, starfield and shake are skipped, and
// the music and toggle are still added.
void AddSceneryToRig(Engine::World& world, GameObject* rig) {
  SceneryRefs refs;
  refs.player = rig;
  refs.camera = rig ? rig->Find("Main Camera") : nullptr;
  AddScenery(world, refs);
}

}  // namespace Korvanta::Content
