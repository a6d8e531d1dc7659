#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <clocale>

#include "engine/settings/StoredText.h"

using namespace Engine;

TEST(StoredText, EveryValueComesBackExactlyAndWithItsType) {
  std::setlocale(LC_ALL, "de_DE.UTF-8");  // may be missing; the text must not depend on it
  MemorySettings from;
  from.SetInt("i", INT_MIN);
  from.SetInt("zero", 0);
  from.SetFloat("third", 1.0f / 3);
  from.SetFloat("tiny", FLT_MIN);
  from.SetFloat("big", -FLT_MAX);
  from.SetString("text", "a:b \"quoted\" ; DROP TABLE settings; --");
  from.SetString("empty", "");
  MemorySettings back;
  for (auto& [key, value] : from.values()) {
    std::string stored = StoredText::Encode(from, key);
    ASSERT_TRUE(StoredText::Decode(stored, key, back)) << stored;
  }
  EXPECT_EQ(back.values(), from.values());
  EXPECT_EQ(StoredText::Encode(from, "third"), "f:0.333333343");
  EXPECT_EQ(StoredText::Encode(from, "absent"), "");
  std::setlocale(LC_ALL, "C");
}

TEST(StoredText, TextThatIsNotOursIsRefused) {
  MemorySettings into;
  for (const char* bad : {"", "i", "42", "x:1", "i:", "i:4.5", "i:99999999999", "f:abc", "f:nan", "f:1e999", "I:1"})
    EXPECT_FALSE(StoredText::Decode(bad, "k", into)) << '"' << bad << '"';
  EXPECT_FALSE(into.HasKey("k"));
  EXPECT_TRUE(StoredText::Decode("s:", "k", into));
  EXPECT_EQ(into.GetString("k", "-"), "");
}
