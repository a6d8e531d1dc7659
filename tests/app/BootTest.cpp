// The first scene a start-up loads: the one asked for, the default when none is, and for a name
// that is not a scene either a refusal (the command line) or the default game (the page, whose
// address a reload would only repeat).

#include <gtest/gtest.h>

#include <string>

#include "app/Boot.h"
#include "app/Options.h"

namespace {

struct SceneCase {
  const char* name;
  std::string scene;
  bool unknownOpensDefault;
  const char* loaded;  // nullptr: no game
  const char* said;    // part of what standard error tells, "" for nothing
};

class BootScene : public testing::TestWithParam<SceneCase> {};

TEST_P(BootScene, LoadsTheSceneAskedForOrSaysWhy) {
  const SceneCase& c = GetParam();
  Korvanta::App::Options options;
  options.headless = true;
  options.scene = c.scene;
  options.unknownSceneOpensDefault = c.unknownOpensDefault;
  testing::internal::CaptureStderr();
  auto game = Korvanta::App::Boot(options);
  std::string said = testing::internal::GetCapturedStderr();
  if (!c.loaded) {
    EXPECT_EQ(game, nullptr);
  } else {
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->world->activeSceneName(), c.loaded);
  }
  if (*c.said)
    EXPECT_NE(said.find(c.said), std::string::npos) << said;
  else
    EXPECT_EQ(said.find("scene"), std::string::npos) << said;
}

INSTANTIATE_TEST_SUITE_P(Scenes, BootScene,
                         testing::Values(SceneCase{"NoneGivenIsTheGame", "", false, "Game", ""},
                                         SceneCase{"AKnownOne", "StageSelect", false, "StageSelect", ""},
                                         SceneCase{"AKnownOneFromTheAddress", "StageSelect", true, "StageSelect", ""},
                                         SceneCase{"UnknownOnTheCommandLineIsRefused", "junk", false, nullptr,
                                                   "--scene: no scene named \"junk\""},
                                         SceneCase{"UnknownInTheAddressOpensTheGame", "junk", true, "Game",
                                                   "?scene=: no scene named \"junk\"; the regular game opens"},
                                         SceneCase{"ControlCharactersAreShownNotSent", "\r\x1b[31m", true, "Game",
                                                   "no scene named \"\\x0d\\x1b[31m\""}),
                         [](const testing::TestParamInfo<SceneCase>& info) { return std::string(info.param.name); });

}  // namespace
