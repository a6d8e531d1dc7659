#pragma once
// A small run for the controller's tests: a rig with a player, a camera, the progress record, a
// colour manager with three themes and a ring template of twelve bare walls. No screens.

#include <memory>
#include <string>
#include <vector>

#include "core/MemorySettings.h"
#include "core/Settings.h"
#include "engine/Animator.h"
#include "engine/Audio.h"
#include "engine/GameObject.h"
#include "engine/Rendering.h"
#include "engine/World.h"
#include "engine/services/RecordingServices.h"
#include "progress/EconomyManager.h"
#include "run/GameTags.h"
#include "run/KRVGameController.h"
#include "run/KRVSection.h"
#include "scenery/ColorManager.h"

namespace RunTest {

// Rings finds the copies as "Ring(Clone)", so a new name here has to be changed there too.
inline Engine::Prefab BareRing() {
  return {"Ring", [](Engine::World& w) {
            auto* root = w.CreateObject("Ring");
            auto* s = root->AddComponent<Korvanta::KRVSection>();
            for (int k = 0; k < 12; ++k) s->walls.push_back(w.CreateObject("Wall" + std::to_string(k), root));
            return root;
          }};
}

inline Engine::Prefab BarePlayer() {
  return {"Player", [](Engine::World& w) {
            auto* player = w.CreateObject("Player");
            auto* planes = w.CreateObject("Planes", player);
            planes->AddComponent<Engine::Animator>();
            w.CreateObject("PlanePrefab", planes);
            auto* effects = w.CreateObject("Effects", player);
            w.CreateObject("RegularEffect", effects)->AddComponent<Engine::ParticleSystem>()->burstOnEnable = 4;
            return player;
          }};
}

struct TestRun {
  Engine::MemorySettings settings;
  std::unique_ptr<Engine::World> world;
  Korvanta::KRVGameController* gc = nullptr;
  Korvanta::EconomyManager* economy = nullptr;
  Korvanta::ColorManager* colors = nullptr;
  Engine::GameObject* rig = nullptr;
  Engine::GameObject* camera = nullptr;
  Engine::GameObject* touchZone = nullptr;
  Engine::AudioSource* sound = nullptr;
  ServiceCalls calls;

  explicit TestRun(uint64_t seed = 1) {
    world = std::make_unique<Engine::World>(seed);
    world->UseSettings(&settings);
    calls.Install(*world);
    world->audio().keepLog = true;
    world->RegisterScene("Run", [this](Engine::World& w) { Build(w); });
    world->LoadSceneNow("Run");
  }
  ~TestRun() { world.reset(); }

  void Build(Engine::World& w) {
    economy = w.CreateObject("Economy")->AddComponent<Korvanta::EconomyManager>();
    colors = w.CreateObject("Colors")->AddComponent<Korvanta::ColorManager>();
    // The three lists get equal colours at equal indexes, so a theme index means the same in each.
    colors->BackgroundColors = {{0, 0, 0}, {0.5f, 0, 0}, {0, 0.5f, 0}};
    colors->SphereColor = colors->ObstacleColor = colors->BackgroundColors;
    rig = w.CreateObject("PlayerController");
    w.CreateObject("StartPosition", rig)->transform().SetLocalPosition(Engine::Vec3(0, -2, 0));
    camera = w.CreateObject("Main Camera", rig);
    camera->SetTag(Korvanta::Tags::MainCamera);
    camera->AddComponent<Engine::Camera>();
    camera->transform().SetLocalPosition(Engine::Vec3(0, 0, -7));
    touchZone = w.CreateObject("TouchZone");
    touchZone->SetActive(false);
    auto* go = w.CreateObject("GameController");
    go->SetTag(Korvanta::Tags::GameController);
    sound = go->AddComponent<Engine::AudioSource>();
    gc = go->AddComponent<Korvanta::KRVGameController>();
    // moveSpeed and milesPerLevel keep the controller's own defaults here; a test that depends on
    // them sets them after construction.
    gc->playerTemplate = BarePlayer();
    gc->playerController = rig;
    gc->SpawnObject = BareRing();
    gc->touchZone = touchZone;
    gc->economyManager = economy;
    gc->colorManager = colors;
    gc->soundSource = sound;
    gc->soundStartGame = Clip("start");
    gc->soundPassWall = Clip("pass");
  }

  static Engine::AudioClipPtr Clip(const char* name) {
    auto c = std::make_shared<Engine::AudioClip>();
    c->name = name;
    return c;
  }

  // Objects made from the ring template, in the order they were made.
  [[nodiscard]] std::vector<Engine::GameObject*> Rings() const {
    std::vector<Engine::GameObject*> out;
    for (auto* r : world->roots())
      if (r->name() == "Ring(Clone)" && !r->isDestroyed()) out.push_back(r);
    return out;
  }
  [[nodiscard]] float RigRoll() const {
    // Brings the angle into a signed range, so a small turn either way stays near zero: 350
    // becomes -10, while 180 stays 180.
    float z = rig->transform().eulerAngles().z;
    return z > 180 ? z - 360 : z;
  }
  void Step(int steps = 1) {
    // Each frame lasts one physics step of 0.02 s, so Step(5) advances 0.1 s.
    for (int i = 0; i < steps; ++i) world->Step(0.02f);
  }
};

}  // namespace RunTest
