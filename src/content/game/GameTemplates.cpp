#include "content/game/GameTemplates.h"

#include <cmath>
#include <string>

#include "content/game/GameClips.h"
#include "content/game/GameMeshes.h"
#include "content/game/GameSounds.h"
#include "content/game/GameTuning.h"
#include "engine/Animator.h"
#include "engine/Audio.h"
#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "engine/StableMath.h"
#include "run/CoinCollecting.h"
#include "run/CrashMoment.h"
#include "run/GameTags.h"
#include "run/KRVBlock.h"
#include "run/KRVPlayer.h"
#include "run/KRVSection.h"
#include "run/nearMissScript.h"
#include "run/tiltAnim.h"
#include "scenery/SimpleRotator.h"
#include "utilities/KRVDestroyAfterDistance.h"

namespace Korvanta::Content {

using Engine::GameObject;
using Engine::Vec3;
using Engine::World;

// Three separate materials, so one can be recoloured without touching the others. Only the gem
// gets a colour here; section and obstacle keep the material's default until something sets one.
GameMaterials GameMaterials::Make() {
  GameMaterials m;
  m.section = std::make_shared<Engine::Material>();
  m.section->name = "Section";
  m.obstacle = std::make_shared<Engine::Material>();
  m.obstacle->name = "Obstacle";
  m.gem = std::make_shared<Engine::Material>();
  m.gem->name = "Gem";
  m.gem->color = Engine::Color(0.45f, 1.0f, 0.85f);
  m.gem->unlit = true;
  return m;
}

namespace {

// Both pointers are taken by value and moved into the components. A caller passing a member such
// as materials.gem hands over a copy of the pointer, so the member stays valid and the material
// stays shared.
void AddMesh(GameObject* go, std::shared_ptr<Engine::Mesh> mesh, std::shared_ptr<Engine::Material> material) {
  go->AddComponent<Engine::MeshFilter>()->mesh = std::move(mesh);
  go->AddComponent<Engine::MeshRenderer>()->sharedMaterial = std::move(material);
}

// The box lies along the object's own +X, so rotating the object carries it to its sector. With
// radii 1 and 3 the centre is at x = 2 and the size is 2 by 1.1 by 0.6. At radius 2 a 30-degree
// sector is about 1.07 wide (2 * 2 * tan 15), so neighbouring boxes overlap a little there.
Engine::BoxCollider* WallBox(GameObject* go, bool trigger) {
  auto* box = go->AddComponent<Engine::BoxCollider>();
  box->isTrigger = trigger;
  box->center = Vec3((Tuning::kWallInnerRadius + Tuning::kWallOuterRadius) / 2, 0, 0);
  box->size = Vec3(Tuning::kWallOuterRadius - Tuning::kWallInnerRadius, Tuning::kWallColliderWidth, Tuning::kWallDepth);
  return box;
}

GameObject* GemPickup(World& w, GameObject* ring, const GameMaterials& materials) {
  auto* pickup = w.CreateObject("Pickup", ring);
  float a = 30 * Engine::Math::Deg2Rad;  // the boundary of walls 0 and 1: inside every opening
  pickup->transform().SetLocalPosition(
      Vec3(Tuning::kFlightRadius * Engine::Math::Cos(a), Tuning::kFlightRadius * Engine::Math::Sin(a), 0));
  auto* trigger = pickup->AddComponent<Engine::SphereCollider>();
  trigger->isTrigger = true;
  trigger->radius = Tuning::kGemRadius;
  pickup->AddComponent<Engine::AudioSource>();
  auto* anim = pickup->AddComponent<Engine::Animator>();
  anim->clips["Take"] = Clips::GemTake();
  auto* gem = w.CreateObject("Gem", pickup);
  AddMesh(gem, Meshes::Gem(), materials.gem);
  gem->AddComponent<SimpleRotator>()->speed = 180;
  auto* effect = w.CreateObject("TakeEffect", pickup);
  auto* particles = effect->AddComponent<Engine::ParticleSystem>();
  particles->startColor = materials.gem->color;
  particles->startSpeed = 3;
  particles->startLifetime = 0.5f;
  particles->startSize = 0.06f;
  auto* coin = pickup->AddComponent<CoinCollecting>();
  coin->gem = gem;
  coin->takeEffect = particles;
  coin->coinAudio = Sounds::Gem();
  return pickup;
}

}  // namespace

Engine::Prefab SectionTemplate(const GameMaterials& materials) {
  return {"Section", [materials](World& w) {
            auto* root = w.CreateObject("Section");
            auto* trigger = root->AddComponent<Engine::BoxCollider>();
            trigger->isTrigger = true;
            float half = Tuning::kSectionTriggerHalfSize;
            trigger->size = Vec3(2 * half, 2 * half, 0.2f);
            auto* lifetime = root->AddComponent<KRVDestroyAfterDistance>();
            lifetime->destroyAfterDistance = Tuning::kSectionDestroyDistance;
            lifetime->checkTime = Tuning::kSectionCheckTime;
            auto* frame = w.CreateObject("Frame", root);
            AddMesh(frame, Meshes::Frame(), materials.section);
            auto* section = root->AddComponent<KRVSection>();
            for (int k = 0; k < KRVSection::kWallCount; ++k) {
              auto* wall = w.CreateObject("Wall" + std::to_string(k), root);
              wall->SetTag(Tags::Wall);
              wall->transform().SetLocalRotation(Engine::Math::AngleAxis(WallAngle(k), Vec3(0, 0, 1)));
              AddMesh(wall, Meshes::Wall(), materials.obstacle);
              WallBox(wall, false);
              auto* block = wall->AddComponent<KRVBlock>();
              // The crash's moment first, while the player is not down yet.
              block->touchFunctions = {{"Crashed", Tags::TouchTarget, 0},
                                       {"Die", Tags::TouchTarget, 0},
                                       {"StartShake", Tags::MainCamera, 0}};
              block->soundPickup = Sounds::Crash();
              auto* piece = w.CreateObject("Piece", wall);
              piece->SetTag(Tags::Piece);
              WallBox(piece, true);
              section->walls.push_back(wall);
            }
            GemPickup(w, root, materials);
            return root;
          }};
}

Engine::Prefab PlayerTemplate() {
  return {"Player", [](World& w) {
            auto* player = w.CreateObject("Player");
            player->SetTag(Tags::Player);
            player->AddComponent<KRVPlayer>();
            player->AddComponent<ReviveSound>();
            auto* crash = player->AddComponent<CrashMoment>();
            crash->hitMaterial = std::make_shared<Engine::Material>();
            crash->hitMaterial->name = "CrashHit";
            crash->hitMaterial->unlit = true;
            crash->debrisMesh = Meshes::Shard();
            player->AddComponent<Engine::Rigidbody>();
            player->AddComponent<Engine::SphereCollider>()->radius = Tuning::kBodyRadius;
            auto* planes = w.CreateObject("Planes", player);
            auto* anim = planes->AddComponent<Engine::Animator>();
            anim->clips["START"] = Clips::PlayerStart();
            anim->clips["EXPLODE"] = Clips::PlayerExplode();
            anim->clips["Revive"] = Clips::PlayerRevive();
            anim->onUpdate = Clips::BankWithDrag;
            w.CreateObject("PlanePrefab", planes);
            player->AddComponent<tiltAnim>()->Anim = anim;
            auto* effects = w.CreateObject("Effects", player);
            auto* regular = w.CreateObject("RegularEffect", effects);
            auto* puff = regular->AddComponent<Engine::ParticleSystem>();
            puff->startColor = Engine::Color(1, 1, 1, 0.8f);
            puff->startSpeed = 1.5f;
            puff->startLifetime = 0.35f;
            puff->startSize = 0.05f;
            // Hidden until the first point; every point hides and shows it, which bursts it again.
            puff->burstOnEnable = 24;
            regular->SetActive(false);
            auto* nearMiss = w.CreateObject("NearMiss", player);
            auto* zone = nearMiss->AddComponent<Engine::SphereCollider>();
            zone->isTrigger = true;
            zone->radius = Tuning::kNearMissRadius;
            nearMiss->AddComponent<Engine::Animator>();
            auto* nearMissSound = nearMiss->AddComponent<Engine::AudioSource>();
            auto* script = nearMiss->AddComponent<nearMissScript>();
            script->audioSource = nearMissSound;
            script->audioClip = Sounds::NearMiss();
            return player;
          }};
}

}  // namespace Korvanta::Content
