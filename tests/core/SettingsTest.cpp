#include <gtest/gtest.h>

#include "core/MemorySettings.h"
#include "core/Settings.h"

using namespace Engine;

TEST(Settings, TypedReadsGiveTheDefaultForAbsentKeysOrAnotherType) {
  MemorySettings mem;
  Settings::Install(&mem);
  Settings::SetInt("_level", 3);
  Settings::SetFloat("SoundVolume", 0.5f);
  Settings::SetString("name", "Korvanta");
  struct Case {
    const char* key;
    int asInt;
    float asFloat;
    const char* asString;
    SettingsStore::Type type;
  } cases[] = {
      {"_level", 3, -1, "-", SettingsStore::Type::Int},
      {"SoundVolume", -1, 0.5f, "-", SettingsStore::Type::Float},
      {"name", -1, -1, "Korvanta", SettingsStore::Type::String},
      {"absent", -1, -1, "-", SettingsStore::Type::None},
  };
  for (auto& c : cases) {
    EXPECT_EQ(Settings::GetInt(c.key, -1), c.asInt) << c.key;
    EXPECT_EQ(Settings::GetFloat(c.key, -1), c.asFloat) << c.key;
    EXPECT_EQ(Settings::GetString(c.key, "-"), c.asString) << c.key;
    EXPECT_EQ(Settings::Current().TypeOf(c.key), c.type) << c.key;
  }
  Settings::SetFloat("_level", 2.0f);  // a write may change a key's type
  EXPECT_EQ(Settings::GetInt("_level", -1), -1);
  Settings::DeleteKey("_level");
  EXPECT_FALSE(Settings::HasKey("_level"));
  Settings::Install(nullptr);
}

TEST(Settings, BooleansAreOneAndZeroAndOnlyOneReadsTrue) {
  MemorySettings mem;
  Settings::Install(&mem);
  Settings::SetBool("a-isBought", true);
  EXPECT_EQ(Settings::GetInt("a-isBought"), 1);
  Settings::SetBool("a-isBought", false);
  EXPECT_EQ(Settings::GetInt("a-isBought", -1), 0);
  for (int stored : {2, -1, 0}) {
    Settings::SetInt("b", stored);
    EXPECT_FALSE(Settings::GetBool("b")) << stored;
  }
  EXPECT_FALSE(Settings::GetBool("never-written"));
  Settings::Install(nullptr);
}
