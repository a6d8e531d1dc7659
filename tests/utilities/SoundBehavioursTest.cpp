#include <gtest/gtest.h>

#include "core/MemorySettings.h"
#include "engine/Audio.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "run/GameTags.h"
#include "utilities/KRVGlobalMusic.h"
#include "utilities/KRVPlaySound.h"

using namespace Engine;
using namespace Korvanta;

namespace {
AudioClipPtr Clip(const char* name) {
  auto c = std::make_shared<AudioClip>();
  c->name = name;
  c->SetSamples(std::vector<int16_t>(100, 0));
  return c;
}

struct PlaySound : testing::Test {
  World world;
  AudioSource* source = nullptr;
  KRVPlaySound* player = nullptr;
  void SetUp() override {
    GameObject* holder = world.CreateObject("GameController");
    holder->SetTag(Korvanta::Tags::GameController);
    source = holder->AddComponent<AudioSource>();
  }
  void Build(float delay, AudioClipPtr clip = Clip("ding"), std::string tag = Korvanta::Tags::GameController) {
    World::BuildScope scope(world);
    player = world.CreateObject("Asker")->AddComponent<KRVPlaySound>();
    player->sound = std::move(clip);
    player->playDelay = delay;
    player->soundSourceTag = std::move(tag);
  }
};
}  // namespace

TEST_F(PlaySound, WithoutDelayPlaysInTheFirstFrame) {
  Build(0);
  world.Step(0.125f);
  EXPECT_EQ(source->oneShotCount, 1);
  world.StepFrames(10, 0.125f);
  // Ten further frames must not play it again.
  EXPECT_EQ(source->oneShotCount, 1);
}

TEST_F(PlaySound, WithADelayPlaysThatMuchGameTimeLaterAndWaitsWhileTimeStands) {
  Build(0.5f);
  // Four frames reach 0.5 s, but the component started at 0.125 s, so the sound is due at 0.625 s,
  // one frame later.
  world.StepFrames(4, 0.125f);
  EXPECT_EQ(source->oneShotCount, 0);
  world.time().timeScale = 0;
  // Twenty frames at scale 0 add no game time. Once the scale is back, the single missing frame is
  // enough.
  world.StepFrames(20, 0.125f);
  EXPECT_EQ(source->oneShotCount, 0);
  world.time().timeScale = 1;
  world.Step(0.125f);
  EXPECT_EQ(source->oneShotCount, 1);
}

TEST_F(PlaySound, TheSoundOutlivesItsObjectButNotIfDestroyedDuringTheDelay) {
  Build(0);
  world.Step(0.125f);
  world.Destroy(player->gameObject());
  world.Step(0.125f);
  EXPECT_EQ(source->oneShotCount, 1);

  Build(0.5f);
  // This frame starts the half-second wait. Destroying the object then must drop the pending
  // sound, so the count stays at the 1 from the first asker.
  world.Step(0.125f);
  world.Destroy(player->gameObject());
  world.StepFrames(10, 0.125f);
  EXPECT_EQ(source->oneShotCount, 1);
}

TEST_F(PlaySound, NoClipNoTagOrNoStartMeansNoSound) {
  Build(0, nullptr);
  Build(0, Clip("x"), "");
  Build(0, Clip("x"), "NoSuchTag");
  // This asker has a clip and a valid tag, so only playOnStart keeps it silent. It is cleared
  // before the first frame, in which the sound would play.
  Build(0);
  player->playOnStart = false;
  world.StepFrames(3, 0.125f);
  // One count covers all four askers, since they share the World and its source.
  EXPECT_EQ(source->oneShotCount, 0);
}

namespace {
void MusicScene(World& w, float instanceTime) {
  GameObject* music = w.CreateObject("Music");
  music->SetTag(Korvanta::Tags::Music);
  music->AddComponent<KRVGlobalMusic>()->instanceTime = instanceTime;
  auto* source = music->AddComponent<AudioSource>();
  source->loop = true;
  w.CreateObject("Scenery");
}
}  // namespace

TEST(GlobalMusic, ReloadsKeepExactlyTheFirstMusicObject) {
  for (float instanceTime : {0.0f, -1.0f}) {
    World world;
    world.RegisterScene("Game", [=](World& w) { MusicScene(w, instanceTime); });
    world.LoadSceneNow("Game");
    world.Step(0.125f);
    GameObject* first = world.FindWithTag(Korvanta::Tags::Music);
    for (int reload = 0; reload < 3; ++reload) {
      world.LoadScene("Game");
      world.StepFrames(2, 0.125f);
      auto music = world.FindGameObjectsWithTag(Korvanta::Tags::Music);
      ASSERT_EQ(music.size(), 1u) << reload;
      EXPECT_EQ(music.front(), first);
    }
  }
}

TEST(GlobalMusic, ASingleMusicObjectStaysWhateverItsInstanceTime) {
  World world;
  world.RegisterScene("Game", [](World& w) { MusicScene(w, 5); });
  world.RegisterScene("Other", [](World& w) { w.CreateObject("Nothing"); });
  world.LoadSceneNow("Game");
  world.Step(0.125f);
  world.LoadScene("Other");
  world.StepFrames(2, 0.125f);
  EXPECT_EQ(world.FindGameObjectsWithTag(Korvanta::Tags::Music).size(), 1u);
}
