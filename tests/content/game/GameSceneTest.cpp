// The Game scene as built: its wiring, the input path from a finger to the roll, and the look of
// a theme change on every ring at once.

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "content/GameSceneRig.h"
#include "content/store/Catalogue.h"
#include "core/Settings.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "engine/Rendering.h"
#include "engine/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTree.h"
#include "run/CrashMoment.h"
#include "run/GameTags.h"
#include "run/KRVGameController.h"
#include "run/KRVPlayer.h"
#include "run/KRVSection.h"
#include "run/RollHint.h"
#include "scenery/ColorManager.h"

using Korvanta::KRVGameController;

namespace {

constexpr float kFrame = 1.0f / 60;

using GameScene = SceneRig::GameSceneRig;

}  // namespace

TEST(GameScene, IsWiredAsTheControllerExpects) {
  GameScene s;
  auto* gc = s.gc();
  ASSERT_NE(gc, nullptr);
  EXPECT_TRUE(gc->gameObject()->CompareTag(Korvanta::Tags::GameController));
  EXPECT_TRUE(KRVGameController::isPaused(*s.w));
  ASSERT_NE(gc->playerObject, nullptr);
  EXPECT_TRUE(gc->playerObject->CompareTag(Korvanta::Tags::Player));
  EXPECT_EQ(gc->playerObject->parent(), gc->playerController->Find("StartPosition"));
  EXPECT_NE(gc->planePrefab, nullptr);
  EXPECT_NE(gc->PLAYER_Anim, nullptr);
  EXPECT_NE(gc->playerEffects, nullptr);
  ASSERT_NE(gc->storeFlow.currentPlane, nullptr);
  EXPECT_EQ(gc->storeFlow.currentPlane->parent(), gc->planePrefab);
  EXPECT_NE(gc->canvas, nullptr);
  EXPECT_NE(Engine::Camera::Main(*s.w), nullptr);
  EXPECT_FALSE(gc->touchZone->activeInHierarchy());  // only during a run
  for (const char* clip : {"GameStart", "GameOver", "ScorePop"}) EXPECT_TRUE(gc->canvasAnimator->clips.count(clip));
  for (const char* clip : {"START", "EXPLODE", "Revive"}) EXPECT_TRUE(gc->PLAYER_Anim->clips.count(clip));
  EXPECT_GT(gc->moveSpeed, 0);
  EXPECT_GT(gc->milesPerLevel, 0);
  EXPECT_GT(gc->colorChangeRate, 0);
  EXPECT_TRUE(s.w->FindObjectsOfType<Korvanta::KRVSection>().empty());  // nothing spawned in the menu
}

TEST(GameScene, EveryStoreCardShowsItsPlaneInThePlanesOwnColour) {
  GameScene s;
  auto planes = Korvanta::Content::PlaneCards();
  ASSERT_EQ(planes.size(), 10u);
  std::set<std::tuple<float, float, float>> tints;
  for (size_t i = 0; i < planes.size(); ++i) {
    SCOPED_TRACE(i);
    auto* picture = s.gc()->storeObject->Find("Items/Item" + std::to_string(i + 1) + "/Image");
    ASSERT_NE(picture, nullptr);
    const Engine::Color& tint = picture->GetComponent<Engine::Ui::Image>()->color;
    EXPECT_EQ(tint, planes[i].color);
    tints.insert({tint.r, tint.g, tint.b});
  }
  EXPECT_EQ(tints.size(), planes.size());
}

TEST(GameScene, ADragAcrossAThirdOfTheScreenRollsAThirdOfATurn) {
  GameScene s;
  s.Start();
  EXPECT_TRUE(s.gc()->touchZone->activeInHierarchy());
  s.Drag(120, 400, 120, 0, 18);  // 120 points in 0.3 s
  s.w->StepFrames(89, kFrame);   // 90 frames after the lift with the one Drag steps
  EXPECT_NEAR(std::abs(s.Roll()), 120, 6);
}

TEST(GameScene, RingsShareTheirMaterialsSoAThemeChangeShowsOnAllAtOnce) {
  GameScene s;
  s.Start();
  s.w->StepSeconds(3.5f, kFrame);  // two rings ahead, the first not reached yet
  auto rings = s.w->FindObjectsOfType<Korvanta::KRVSection>();
  ASSERT_GE(rings.size(), 2u);
  std::set<const Engine::Material*> wallMaterials;
  for (auto* ring : rings)
    for (const auto& wall : ring->walls) {
      ASSERT_TRUE(wall);
      if (auto* r = wall->GetComponent<Engine::MeshRenderer>()) wallMaterials.insert(r->drawnMaterial());
    }
  ASSERT_EQ(wallMaterials.size(), 1u);
  auto* colors = s.w->FindObjectOfType<Korvanta::ColorManager>();
  colors->NextColor();
  EXPECT_EQ((*wallMaterials.begin())->color, colors->ObstacleColor[1]);
  EXPECT_EQ(s.w->renderSettings().fogColor, colors->BackgroundColors[1]);
}

// A new player sees a finger sliding sideways over the run until the first drag; once rolled,
// that is stored and no later run shows it.
TEST(GameScene, TheRollHintShowsUntilTheFirstDragAndNeverAgain) {
  GameScene s;
  auto shown = [&] { return Engine::Ui::IsShownElement(Engine::Ui::FindByPath(*s.w, "Canvas/Game/RollHint")); };
  auto fingerX = [&] {
    auto* f = Engine::Ui::FindByPath(*s.w, "Canvas/Game/RollHint/Finger");
    return f ? f->GetComponent<Engine::Ui::RectTransform>()->anchoredPosition.x : 0.0f;
  };
  EXPECT_FALSE(shown()) << "not over the menu";
  s.Start();
  EXPECT_TRUE(shown());
  s.w->StepFrames(20, kFrame);
  float x1 = fingerX();
  s.w->StepFrames(20, kFrame);
  EXPECT_NE(x1, fingerX()) << "the finger moves";
  s.w->StepFrames(120, kFrame);
  EXPECT_TRUE(shown()) << "no drag yet";

  s.Drag(150, 400, 30, 0, 6);
  EXPECT_FALSE(shown());
  EXPECT_EQ(s.w->settings().GetInt("hasRolled", 0), 1);

  s.gc()->Restart();  // the next run, in a freshly loaded scene
  s.w->StepFrames(5, kFrame);
  s.Start();
  s.w->StepFrames(30, kFrame);
  EXPECT_FALSE(shown());
}

// Only a sideways drag in a run rolls the plane, so only that puts the hint away for good: a
// drag over the menu or over the revive offer, or one straight up the screen, leaves it for the
// run (and the revived run) to show.
TEST(GameScene, TheRollHintWaitsForARealRoll) {
  GameScene s({"ads.androidAppKey=test-app-key", "ads.loadSeconds=0.1", "ads.rewardedSeconds=1"});
  auto shown = [&] { return Engine::Ui::IsShownElement(Engine::Ui::FindByPath(*s.w, "Canvas/GameOver/Revive")); };
  auto hint = [&] { return Engine::Ui::IsShownElement(Engine::Ui::FindByPath(*s.w, "Canvas/Game/RollHint")); };
  auto rolled = [&] { return Korvanta::RollHint::PlayerHasRolled(*s.w); };
  s.Drag(80, 420, 200, 0);  // over the menu
  EXPECT_FALSE(rolled()) << "a drag over the menu";
  s.w->StepSeconds(1.0f, kFrame);  // a rewarded video loads
  s.Start();
  EXPECT_TRUE(hint());
  s.Drag(180, 300, 0, 160);  // straight down
  EXPECT_TRUE(hint()) << "a drag that does not roll";
  EXPECT_FALSE(rolled());
  s.gc()->playerObject->GetComponent<Korvanta::KRVPlayer>()->Die();
  s.w->StepSeconds(0.6f, kFrame);
  ASSERT_TRUE(shown()) << "the revive offer";
  s.Drag(80, 300, 200, 0);
  EXPECT_FALSE(rolled()) << "a drag over the revive offer";
  ASSERT_TRUE(
      Engine::Ui::EventSystem::PressCenterOf(Engine::Ui::FindByPath(*s.w, "Canvas/GameOver/Revive/ButtonRevive")));
  s.w->StepSeconds(1.5f, kFrame);
  auto* close = Engine::Ui::FindByPath(*s.w, "TestAds/Canvas/Advert/Close");
  ASSERT_TRUE(Engine::Ui::EventSystem::PressCenterOf(close));
  s.w->StepFrames(3, kFrame);
  ASSERT_TRUE(
      Engine::Ui::EventSystem::PressCenterOf(Engine::Ui::FindByPath(*s.w, "Canvas/GameOver/Continue/ButtonContinue")));
  s.w->StepFrames(3, kFrame);
  ASSERT_FALSE(KRVGameController::isPaused(*s.w)) << "revived";
  EXPECT_TRUE(hint()) << "still to be learned in the revived run";
  s.Drag(120, 420, 60, 0);
  EXPECT_FALSE(hint());
  EXPECT_TRUE(rolled());
}

// The crash flash fades out whatever the canvas plays next: a ring's point counted in the step of
// the crash pops the score over it, and the flash used to stay on, tinting the result screens, the
// chest room and a revived run red.
TEST(GameScene, TheCrashFlashFadesOutEvenWhenTheScorePopsOverIt) {
  GameScene s;
  s.Start();
  auto* flash = Engine::Ui::FindByPath(*s.w, "Canvas/Flash");
  ASSERT_NE(flash, nullptr);
  s.gc()->playerObject->GetComponent<Korvanta::KRVPlayer>()->Die();
  s.w->Step(kFrame);
  EXPECT_TRUE(flash->activeInHierarchy());
  s.gc()->AddScore();
  s.w->StepSeconds(1.0f, kFrame);
  EXPECT_FALSE(flash->activeInHierarchy());
}

// The HUD's texts lie over the scene itself: each has a dark rim, so white reads on pale themes.
TEST(GameScene, HudTextsHaveARimThatReadsOnEveryTheme) {
  GameScene s;
  for (const char* path : {"Canvas/Game/Score/Text", "Canvas/NearMiss/Text", "Canvas/Game/RollHint/Text"}) {
    auto* go = Engine::Ui::FindByPath(*s.w, path);
    ASSERT_NE(go, nullptr) << path;
    auto* text = go->GetComponent<Engine::Ui::Text>();
    ASSERT_NE(text, nullptr) << path;
    EXPECT_GT(text->outline.a, 0.4f) << path;
    EXPECT_LT(text->outline.r + text->outline.g + text->outline.b, 0.5f) << path << ": dark";
  }
}

// The menu is not a still picture: the plane idles, the camera drifts and the shards turn. The
// run starts from the very pose the menu found, with the random source untouched.
TEST(GameScene, TheSceneBehindTheMenuMovesAndTheRunStartsFromItsOwnPose) {
  GameScene s;
  auto* plane = s.gc()->planePrefab;
  auto* camera = Engine::Ui::FindByPath(*s.w, "PlayerController/Main Camera");
  if (!camera) camera = s.gc()->playerController->Find("Main Camera");
  ASSERT_NE(plane, nullptr);
  ASSERT_NE(camera, nullptr);
  const Engine::Vec3 planeAt(0, 0, 0);  // where the plane's holder is built
  const Engine::Quat shardsTurn = s.gc()->sphere->transform().localRotation();
  Engine::Random before = s.w->random();
  s.w->StepFrames(25, kFrame);
  Engine::Vec3 at30 = plane->transform().localPosition();
  Engine::Quat cam30 = camera->transform().localRotation();
  s.w->StepFrames(270, kFrame);
  EXPECT_GT(glm::length(plane->transform().localPosition() - at30), 1e-3f) << "the plane idles";
  EXPECT_LT(std::abs(glm::dot(camera->transform().localRotation(), cam30)), 0.999999f) << "the camera drifts";
  EXPECT_LT(std::abs(glm::dot(s.gc()->sphere->transform().localRotation(), shardsTurn)), 0.9999f);
  EXPECT_EQ(s.w->random().Range(0, 1 << 30), before.Range(0, 1 << 30)) << "no random draws";
  EXPECT_TRUE(s.w->FindGameObjectsWithTag(Korvanta::Tags::Wall).empty()) << "the rig stands still: no rings";

  s.Start();
  EXPECT_LT(glm::length(plane->transform().localPosition() - planeAt), 1e-6f);
  EXPECT_GT(std::abs(glm::dot(plane->transform().localRotation(), Engine::Math::Identity())), 0.999999f);
  // No drift left: the run holds the camera at its roll of one degree, as always.
  Engine::Vec3 e = camera->transform().eulerAngles();
  EXPECT_NEAR(std::remainder(e.x, 360.0f), 0, 1e-3f);
  EXPECT_NEAR(std::remainder(e.y, 360.0f), 0, 1e-3f);
}

// The crash holds a moment for the eye: the walls leave the run in the step of the crash (nothing
// can be hit twice), yet copies that only draw stand in their place with the wall that was hit
// marked, the plane's pieces fly apart, and the first-run hint is out of the way. They stay
// behind the revive offer; the revived run starts clear, with the hint back.
TEST(GameScene, TheCrashShowsWhatWasHitAndARevivedRunStartsClear) {
  GameScene s({"ads.androidAppKey=test-app-key", "ads.loadSeconds=0.1", "ads.rewardedSeconds=1"});
  s.w->StepSeconds(1.0f, kFrame);  // a rewarded video loads
  s.Start();
  auto* player = s.gc()->playerObject;
  auto* crash = player->GetComponent<Korvanta::CrashMoment>();
  ASSERT_NE(crash, nullptr);
  auto hintAlpha = [&] {
    auto* hint = Engine::Ui::FindByPath(*s.w, "Canvas/Game/RollHint");
    return hint ? hint->GetComponent<Engine::Ui::CanvasGroup>()->alpha : -1.0f;
  };
  EXPECT_EQ(hintAlpha(), 1.0f);
  // No hand on the screen: the plane flies straight on into a wall.
  for (int i = 0; i < 60 * 60 && !Korvanta::PlayerIsDead(player); ++i) s.w->Step(kFrame);
  ASSERT_TRUE(Korvanta::PlayerIsDead(player));
  s.w->Step(kFrame);
  EXPECT_TRUE(s.w->FindGameObjectsWithTag(Korvanta::Tags::Wall).empty()) << "the run's walls are gone";
  Engine::GameObject* moment = crash->moment();
  ASSERT_NE(moment, nullptr);
  int walls = 0, hit = 0;
  std::vector<Engine::GameObject*> pieces;
  for (auto* copy : moment->children()) {
    EXPECT_EQ(copy->GetComponent<Engine::Collider>(), nullptr) << "only drawn";
    EXPECT_NE(copy->tag(), Korvanta::Tags::Wall) << copy->name();
    ASSERT_NE(copy->GetComponent<Engine::MeshRenderer>(), nullptr);
    if (copy->name() == "Piece") {
      pieces.push_back(copy);
      continue;
    }
    ++walls;
    hit += copy->GetComponent<Engine::MeshRenderer>()->sharedMaterial == crash->hitMaterial;
  }
  EXPECT_GE(walls, 6) << "at least the ring that was hit";
  EXPECT_EQ(hit, 1) << "the wall that was hit, marked";
  ASSERT_EQ(pieces.size(), static_cast<size_t>(crash->debrisCount));
  const Engine::Vec3 before = pieces[0]->transform().position();
  const Engine::Color flashBefore = crash->hitMaterial->color;
  s.w->StepFrames(3, kFrame);
  EXPECT_GT(glm::length(pieces[0]->transform().position() - before), 0.05f) << "the pieces fly apart";
  EXPECT_NE(crash->hitMaterial->color, flashBefore) << "the hit wall pulses";
  EXPECT_EQ(hintAlpha(), 0.0f);

  s.w->StepSeconds(0.6f, kFrame);
  ASSERT_TRUE(Engine::Ui::IsShownElement(Engine::Ui::FindByPath(*s.w, "Canvas/GameOver/Revive")));
  EXPECT_EQ(crash->moment(), moment) << "still behind the offer";
  ASSERT_TRUE(
      Engine::Ui::EventSystem::PressCenterOf(Engine::Ui::FindByPath(*s.w, "Canvas/GameOver/Revive/ButtonRevive")));
  s.w->StepSeconds(1.5f, kFrame);
  ASSERT_TRUE(Engine::Ui::EventSystem::PressCenterOf(Engine::Ui::FindByPath(*s.w, "TestAds/Canvas/Advert/Close")));
  s.w->StepFrames(3, kFrame);
  ASSERT_TRUE(
      Engine::Ui::EventSystem::PressCenterOf(Engine::Ui::FindByPath(*s.w, "Canvas/GameOver/Continue/ButtonContinue")));
  s.w->StepFrames(3, kFrame);
  ASSERT_FALSE(KRVGameController::isPaused(*s.w)) << "revived";
  EXPECT_EQ(crash->moment(), nullptr);
  EXPECT_EQ(s.w->Find("CrashMoment"), nullptr);
  EXPECT_EQ(hintAlpha(), 1.0f);
}
