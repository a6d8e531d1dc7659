// The player, the touch block, the near-miss trigger, the gem pickup and the small feeders that
// talk to the controller by tag and named message.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/MemorySettings.h"
#include "core/Settings.h"
#include "engine/Animator.h"
#include "engine/Audio.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Physics.h"
#include "engine/Random.h"
#include "engine/Rendering.h"
#include "engine/World.h"
#include "engine/ui/Element.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Screen.h"
#include "progress/EconomyManager.h"
#include "run/CoinCollecting.h"
#include "run/GameTags.h"
#include "run/KRVBlock.h"
#include "run/KRVItemSpawner.h"
#include "run/KRVPlayer.h"
#include "run/MoveController.h"
#include "run/TriggerWithPlayer.h"
#include "run/nearMissScript.h"
#include "run/tiltAnim.h"

using namespace Engine;
using namespace Korvanta;

namespace {

// Stands in for the controller: counts what reaches the object tagged "GameController".
struct ControllerProbe : Component {
  int gameOvers = 0;
  std::vector<float> numbers;
  void GameOver(float n) {
    ++gameOvers;
    numbers.push_back(n);
  }
  void Bonus(float n) { numbers.push_back(n); }
  KRV_MESSAGES(ControllerProbe, KRV_MESSAGE(ControllerProbe, GameOver), KRV_MESSAGE(ControllerProbe, Bonus))
};

struct Scene {
  Engine::MemorySettings settings;
  World w;
  ControllerProbe* controller;
  AudioSource* controllerSound;
  EconomyManager* economy;
  GameObject* player;

  explicit Scene(uint64_t seed = 1) : w(seed) {
    w.UseSettings(&settings);
    w.audio().keepLog = true;
    World::BuildScope scope(w);
    auto* gc = w.CreateObject("GameController");
    gc->SetTag(Korvanta::Tags::GameController);
    controller = gc->AddComponent<ControllerProbe>();
    controllerSound = gc->AddComponent<AudioSource>();
    economy = w.CreateObject("Economy")->AddComponent<EconomyManager>();
    player = Body("Player", Korvanta::Tags::Player, Vec3(0, 0, -10));
    player->AddComponent<KRVPlayer>();
  }

  GameObject* Body(const char* name, const char* tag, Vec3 at) {
    World::BuildScope scope(w);
    auto* go = w.CreateObject(name);
    go->SetTag(tag);
    go->AddComponent<Rigidbody>();
    go->AddComponent<SphereCollider>()->radius = 0.3f;
    go->transform().SetPosition(at);
    return go;
  }
  KRVBlock* Wall(Vec3 at) {
    World::BuildScope scope(w);
    auto* go = w.CreateObject("Wall");
    go->SetTag(Korvanta::Tags::Wall);
    go->AddComponent<BoxCollider>();
    go->transform().SetPosition(at);
    auto* block = go->AddComponent<KRVBlock>();
    block->touchFunctions = {{"Die", Korvanta::Tags::TouchTarget, 0}};
    return block;
  }
  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) w.Step(0.02f);
  }
  static AudioClipPtr Clip(const char* name) {
    auto c = std::make_shared<AudioClip>();
    c->name = name;
    return c;
  }
  int Played(const std::string& clip) {
    int n = 0;
    for (auto& p : w.audio().log)
      if (p.clip == clip) ++n;
    return n;
  }
};

}  // namespace

TEST(KRVBlock, TwoWallsTouchedInOneStepEndTheRunOnce) {
  Scene s;
  s.Wall(Vec3(-0.5f, 0, 0));
  s.Wall(Vec3(0.5f, 0, 0));
  s.Step();
  s.player->transform().SetPosition(Vec3(0, 0, 0));
  s.Step();
  EXPECT_EQ(s.controller->gameOvers, 1);
  EXPECT_EQ(s.controller->numbers, std::vector<float>{1.5f});
  EXPECT_TRUE(s.player->GetComponent<KRVPlayer>()->isDead);

  // After a revive the next wall kills again.
  s.player->SendMessage("Live");
  s.Wall(Vec3(0, 0, 5));
  s.Step();
  s.player->transform().SetPosition(Vec3(0, 0, 5));
  s.Step();
  EXPECT_EQ(s.controller->gameOvers, 2);
}

TEST(KRVBlock, IgnoresOtherTouchersAndStillCountsThePlayerLater) {
  Scene s;
  auto* block = s.Wall(Vec3(0, 0, 0));
  auto* other = s.Body("Rock", "Untagged", Vec3(0, 0, -10));
  s.Step();
  other->transform().SetPosition(Vec3(0, 0, 0));
  s.Step();
  EXPECT_FALSE(block->isTouched);
  EXPECT_EQ(s.controller->gameOvers, 0);
  s.player->transform().SetPosition(Vec3(0, 0, 0));
  s.Step();
  EXPECT_TRUE(block->isTouched);
  EXPECT_EQ(s.controller->gameOvers, 1);
  s.player->transform().SetPosition(Vec3(0, 0, -10));
  s.Step();
  s.player->GetComponent<KRVPlayer>()->isDead = false;
  s.player->transform().SetPosition(Vec3(0, 0, 0));
  s.Step();
  EXPECT_EQ(s.controller->gameOvers, 1);  // a block is touched once, for good
}

TEST(KRVBlock, SendsItsFunctionsInOrderThenLeavesEffectSoundAndGoes) {
  Scene s;
  auto* block = s.Wall(Vec3(0, 0, 0));
  block->touchFunctions = {
      {"", Korvanta::Tags::GameController, 9},          // empty name: nothing
      {"Bonus", Korvanta::Tags::GameController, 2.5f},  // a number to a tagged object
      {"Bonus", "NoSuchTag", 7},                        // nobody has the tag: skipped
      {"Bonus", "", 8},                                 // no target: nothing
      {"Die", Korvanta::Tags::TouchTarget, 0},          // the toucher
  };
  block->destroyOnTouch = true;
  block->soundPickup = Scene::Clip("pickup");
  int effects = 0;
  block->pickupEffect = {"Burst", [&](World& w) {
                           ++effects;
                           return w.CreateObject("Burst");
                         }};
  s.Step();
  EXPECT_EQ(block->GameController, s.controller->gameObject());
  EXPECT_EQ(block->soundSource, s.controller->gameObject());
  s.player->transform().SetPosition(Vec3(0, 0, 0));
  Weak<GameObject> wall = block->gameObject();
  s.Step();
  EXPECT_EQ(s.controller->numbers, (std::vector<float>{2.5f, 1.5f}));  // Bonus, then the death's GameOver
  EXPECT_EQ(effects, 1);
  GameObject* burst = s.w.Find("Burst(Clone)");
  ASSERT_NE(burst, nullptr);
  EXPECT_EQ(burst->transform().position(), Vec3(0, 0, 0));
  EXPECT_EQ(s.Played("pickup"), 1);  // heard although the block is gone
  EXPECT_EQ(wall.get(), nullptr);
}

namespace {
// The first seed whose first draw of a whole number 0..99 is `value`.
uint64_t SeedDrawing(int value) {
  for (uint64_t seed = 1;; ++seed) {
    Random r(seed);
    if (r.Range(0, 99) == value) return seed;
  }
}

CoinCollecting* Pickup(Scene& s, Vec3 at, GameObject** gemOut = nullptr) {
  World::BuildScope scope(s.w);
  auto* go = s.w.CreateObject("Pickup");
  go->transform().SetPosition(at);
  auto* trigger = go->AddComponent<SphereCollider>();
  trigger->isTrigger = true;
  go->AddComponent<AudioSource>();
  go->AddComponent<Animator>();
  auto* gem = s.w.CreateObject("Gem", go);
  auto* effect = s.w.CreateObject("Effect", go)->AddComponent<ParticleSystem>();
  auto* coin = go->AddComponent<CoinCollecting>();
  coin->gem = gem;
  coin->takeEffect = effect;
  coin->coinAudio = Scene::Clip("coin");
  if (gemOut) *gemOut = gem;
  return coin;
}

// The HUD label the near-miss script finds by its tag, and the near-miss trigger zone on the
// player; `heard` gives the zone the animator and the whoosh the game's own has.
nearMissScript* NearMissZone(Scene& s, float radius, GameObject** hudLabelOut, bool heard = false) {
  World::BuildScope scope(s.w);
  auto* hudLabel = s.w.CreateObject("NearMissLabel");
  hudLabel->SetTag(Korvanta::Tags::CanvasNearMiss);
  hudLabel->AddComponent<Animator>();
  auto* zone = s.w.CreateObject("NearMiss", s.player);
  auto* trigger = zone->AddComponent<SphereCollider>();
  trigger->isTrigger = true;
  trigger->radius = radius;
  if (heard) zone->AddComponent<Animator>();
  auto* script = zone->AddComponent<nearMissScript>();
  if (heard) {
    script->audioSource = zone->AddComponent<AudioSource>();
    script->audioClip = Scene::Clip("whoosh");
  }
  *hudLabelOut = hudLabel;
  return script;
}

// A piece of a ring, which the near-miss zone counts; its trigger box keeps the default size
// unless the caller sets one.
BoxCollider* Piece(Scene& s, Vec3 at) {
  World::BuildScope scope(s.w);
  auto* go = s.w.CreateObject("Piece");
  go->SetTag(Korvanta::Tags::Piece);
  auto* box = go->AddComponent<BoxCollider>();
  box->isTrigger = true;
  go->transform().SetPosition(at);
  return box;
}

// The run's touch zone: an invisible element over the whole canvas that turns drags into rolls.
GameObject* TouchZone(Scene& s) {
  World::BuildScope scope(s.w);
  auto* canvas = Ui::CreateCanvas(s.w, "Canvas");
  auto* zone = Ui::CreateElement(s.w, "TouchZone", canvas);
  Ui::Rt(zone)->Stretch();
  zone->AddComponent<Ui::Image>()->color = Color(1, 1, 1, 0);
  zone->AddComponent<MoveController>();
  Ui::EnsureEventSystem(s.w);
  return zone;
}
}  // namespace

TEST(nearMissScript, EveryPiecePassedGivesOneGem) {
  Scene s;
  GameObject* hudLabel;
  nearMissScript* script;
  {
    World::BuildScope scope(s.w);
    script = NearMissZone(s, 0.6f, &hudLabel, true);
    for (int i = 0; i < 10; ++i) Piece(s, Vec3(0.5f, 0, static_cast<float>(i)))->size = Vec3(0.2f, 0.2f, 0.2f);
    auto* wall = s.w.CreateObject("NotAPiece");
    wall->AddComponent<BoxCollider>()->size = Vec3(0.2f, 0.2f, 0.2f);
    wall->transform().SetPosition(Vec3(-0.5f, 0, 4.5f));
  }
  s.Step();
  EXPECT_EQ(script->CanvasNearMiss, hudLabel->GetComponent<Animator>());
  ASSERT_NE(script->anim, nullptr);
  for (int i = 0; i <= 120; ++i) {  // fly past all of them
    s.player->transform().SetPosition(Vec3(0, 0, -1 + 0.1f * static_cast<float>(i)));
    s.Step();
  }
  EXPECT_EQ(s.economy->GetGems(), 10);
  EXPECT_EQ(hudLabel->GetComponent<Animator>()->TriggerCount("NearMiss"), 10);
  EXPECT_EQ(script->anim->TriggerCount("nearMiss"), 10);
  EXPECT_EQ(s.Played("whoosh"), 10);
}

TEST(CoinCollecting, AThirdOfThePickupsStayInPlay) {
  struct Case {
    int draw;
    bool stays;
  } cases[] = {{0, true}, {33, true}, {34, false}, {99, false}};
  for (auto c : cases) {
    Scene s(SeedDrawing(c.draw));
    s.w.random().Seed(SeedDrawing(c.draw));  // the scene's own set-up draws nothing, but be sure
    auto* coin = Pickup(s, Vec3(0, 0, 5));
    EXPECT_EQ(coin->gameObject()->activeSelf(), c.stays) << c.draw;
  }
}

TEST(CoinCollecting, FlyingThroughTakesTheGem) {
  Scene s(SeedDrawing(10));
  s.w.random().Seed(SeedDrawing(10));
  GameObject* gem;
  auto* coin = Pickup(s, Vec3(0, 0, 5), &gem);
  ASSERT_TRUE(coin->gameObject()->activeSelf());
  Weak<GameObject> gemRef = gem;
  auto* other = s.Body("Rock", "Untagged", Vec3(0, 0, 5));  // not the player: nothing
  s.Step();
  EXPECT_EQ(s.economy->GetGems(), 0);
  other->SetActive(false);
  s.player->transform().SetPosition(Vec3(0, 0, 5));
  s.Step();
  EXPECT_EQ(s.economy->GetGems(), 1);
  EXPECT_EQ(s.Played("coin"), 1);
  EXPECT_EQ(coin->takeEffect->emitted, 300);
  EXPECT_EQ(coin->anim->TriggerCount("Take"), 1);
  EXPECT_EQ(gemRef.get(), nullptr);
  EXPECT_TRUE(coin->gameObject()->activeSelf());  // the pickup stays for its animation
}

// The wall that ends a run reaches the wider near-miss zone a few steps before the plane, and
// may share the crash's step with a pickup: neither gives anything, whatever order the colliders
// were made in.
TEST(CrashStep, TheStepThatEndsTheRunGivesNoNearMissAndNoGem) {
  struct Case {
    const char* name;
    bool wall;
    bool wallFirst;
    int gems;
  } cases[] = {{"no wall: a near miss and a gem", false, false, 2},
               {"crash, wall made first", true, true, 0},
               {"crash, wall made last", true, false, 0}};
  for (const Case& c : cases) {
    Scene s(SeedDrawing(10));
    s.w.random().Seed(SeedDrawing(10));
    GameObject* hudLabel;
    NearMissZone(s, 1.0f, &hudLabel);
    if (c.wall && c.wallFirst) s.Wall(Vec3(0, 0, 5));
    Piece(s, c.wall ? Vec3(0, 0, 5) : Vec3(0.9f, 0, 5));  // the wall's own piece, or one beside the path
    Pickup(s, Vec3(0, 0, 5));
    if (c.wall && !c.wallFirst) s.Wall(Vec3(0, 0, 5));
    for (int i = 0; i <= 40; ++i) {  // the zone meets the piece steps before the body meets the wall
      s.player->transform().SetPosition(Vec3(0, 0, 3 + 0.1f * static_cast<float>(i)));
      s.Step();
    }
    EXPECT_EQ(s.controller->gameOvers, c.wall ? 1 : 0) << c.name;
    EXPECT_EQ(s.economy->GetGems(), c.gems) << c.name;
    EXPECT_EQ(hudLabel->GetComponent<Animator>()->TriggerCount("NearMiss"), c.wall ? 0 : 1) << c.name;
  }
}

TEST(RunFeeders, TiltFollowsTheRawAxisAndTheExitTriggerSeesOnlyThePlayer) {
  Scene s;
  Animator* tilt;
  TriggerWithPlayer* exit;
  {
    World::BuildScope scope(s.w);
    tilt = s.w.CreateObject("Planes")->AddComponent<Animator>();
    s.player->AddComponent<tiltAnim>()->Anim = tilt;
    auto* gate = s.w.CreateObject("Gate");
    auto* box = gate->AddComponent<BoxCollider>();
    box->isTrigger = true;
    gate->AddComponent<Animator>();
    exit = gate->AddComponent<TriggerWithPlayer>();
  }
  s.w.input().SetSensitivity(0.5f);
  s.w.input().AddPointerDelta(8);
  s.Step();  // the movement of this frame reaches the steps of the next
  s.Step();
  EXPECT_FLOAT_EQ(tilt->GetFloat("Vertical"), 4);  // the axis as it is, not scaled for the roll
  auto* rock = s.Body("Rock", "Untagged", Vec3(0, 0, 0));
  s.Step();
  EXPECT_EQ(exit->anim->TriggerCount("Exit"), 0);
  rock->SetActive(false);
  s.player->transform().SetPosition(Vec3(0, 0, 0));
  s.Step();
  EXPECT_EQ(exit->anim->TriggerCount("Exit"), 1);
}

// A frame's pointer events are dispatched after its physics steps; the tilt, fed in the steps,
// must still follow the drag, and as much with two steps a frame as with one.
TEST(RunFeeders, TiltFollowsADragOnTheTouchZone) {
  for (float frame : {0.02f, 0.04f}) {
    Scene s;
    Animator* tilt;
    {
      World::BuildScope scope(s.w);
      TouchZone(s);
      tilt = s.w.CreateObject("Planes")->AddComponent<Animator>();
      s.player->AddComponent<tiltAnim>()->Anim = tilt;
    }
    s.w.input().SetSensitivity(0.5f);
    const float scale = Ui::Screen::Of(s.w).pointerScale();
    s.w.input().PointerDown(100 * scale, 300 * scale);
    s.w.Step(frame);
    s.w.input().PointerMove(120 * scale, 300 * scale);
    s.w.Step(frame);
    s.w.Step(frame);
    EXPECT_FLOAT_EQ(tilt->GetFloat("Vertical"), 10) << "frame " << frame;  // 20 points x 0.5
    s.w.Step(frame);
    EXPECT_FLOAT_EQ(tilt->GetFloat("Vertical"), 0) << "frame " << frame;  // held still: level
    s.w.input().PointerUp(120 * scale, 300 * scale);
    s.w.Step(frame);
  }
}

TEST(KRVItemSpawner, PutsOneRandomDecorationUnderItself) {
  Scene s;
  std::vector<std::string> names = {"A", "B", "C"};
  std::vector<KRVItemSpawner*> spawners;
  {
    World::BuildScope scope(s.w);
    for (int i = 0; i < 30; ++i) {
      auto* go = s.w.CreateObject("Spawner");
      go->transform().SetPosition(Vec3(static_cast<float>(i), 2, 3));
      go->transform().SetRotation(Math::Euler(0, 90, 0));
      auto* sp = go->AddComponent<KRVItemSpawner>();
      for (auto& n : names) sp->itemsToSpawn.push_back({n, [n](World& w) { return w.CreateObject(n); }});
      spawners.push_back(sp);
    }
    s.w.CreateObject("Empty")->AddComponent<KRVItemSpawner>();
  }
  s.Step();
  std::set<std::string> made;
  for (auto* sp : spawners) {
    ASSERT_NE(sp->currentItem, nullptr);
    EXPECT_EQ(sp->currentItem->parent(), sp->gameObject());
    EXPECT_LT(glm::distance(sp->currentItem->transform().position(), sp->transform().position()), 1e-4f);
    Vec3 e = sp->currentItem->transform().eulerAngles();
    EXPECT_NEAR(e.y, 0, 1e-3);  // no rotation of its own in the world
    made.insert(sp->currentItem->name());
  }
  EXPECT_EQ(made, (std::set<std::string>{"A(Clone)", "B(Clone)", "C(Clone)"}));
}

TEST(MoveController, DragsOnTheTouchZoneRaiseMoveWithTheFramesAxis) {
  Scene s;
  TouchZone(s);
  s.w.input().SetSensitivity(1);
  std::vector<float> axes;
  int tag = 0;
  Engine::ListenerOwner listener;
  MoveController::Move(s.w).AddListener(&listener, &tag, [&] { axes.push_back(s.w.input().GetAxis("Mouse X")); });
  float scale = Ui::Screen::Of(s.w).scale();
  s.Step();
  s.w.input().PointerDown(100 * scale, 300 * scale);
  s.Step();
  s.w.input().PointerMove(102 * scale, 300 * scale);  // within the drag threshold: no drag yet
  s.Step();
  s.w.input().PointerMove(110 * scale, 300 * scale);  // the drag starts and moves
  s.Step();
  s.w.input().PointerMove(130 * scale, 300 * scale);
  s.Step();
  s.w.input().PointerUp(130 * scale, 300 * scale);  // the end raises nothing
  s.Step();
  MoveController::Move(s.w).RemoveListener(&listener, &tag);
  ASSERT_EQ(axes.size(), 3u);  // begin and drag in one frame, then one drag
  // The 2 points moved within the threshold a frame earlier count when the drag starts.
  EXPECT_NEAR(axes[0], 10, 1e-3);
  EXPECT_NEAR(axes[1], 10, 1e-3);
  EXPECT_NEAR(axes[2], 20, 1e-3);
}
