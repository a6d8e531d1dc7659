#include <gtest/gtest.h>

#include "core/MemorySettings.h"
#include "core/Settings.h"

using namespace Engine;

TEST(Settings, TypedReadsGiveTheDefaultForAbsentKeysOrAnotherType) {
  MemorySettings mem;
  mem.SetInt("_level", 3);
  mem.SetFloat("SoundVolume", 0.5f);
  mem.SetString("name", "Korvanta");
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
    EXPECT_EQ(mem.GetInt(c.key, -1), c.asInt) << c.key;
    EXPECT_EQ(mem.GetFloat(c.key, -1), c.asFloat) << c.key;
    EXPECT_EQ(mem.GetString(c.key, "-"), c.asString) << c.key;
    EXPECT_EQ(mem.TypeOf(c.key), c.type) << c.key;
  }
  mem.SetFloat("_level", 2.0f);  // a write may change a key's type
  EXPECT_EQ(mem.GetInt("_level", -1), -1);
  mem.DeleteKey("_level");
  EXPECT_FALSE(mem.HasKey("_level"));
}

TEST(Settings, BooleansAreOneAndZeroAndOnlyOneReadsTrue) {
  MemorySettings mem;
  Settings::SetBool(mem, "a-isBought", true);
  EXPECT_EQ(mem.GetInt("a-isBought", 0), 1);
  Settings::SetBool(mem, "a-isBought", false);
  EXPECT_EQ(mem.GetInt("a-isBought", -1), 0);
  for (int stored : {2, -1, 0}) {
    mem.SetInt("b", stored);
    EXPECT_FALSE(Settings::GetBool(mem, "b")) << stored;
  }
  EXPECT_FALSE(Settings::GetBool(mem, "never-written"));
}
