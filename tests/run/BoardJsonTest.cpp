// The board's answers are outside input: the reader takes strict JSON and nothing else, and
// the one string the game writes (a player's name) is quoted so that no name changes the body.

#include <gtest/gtest.h>

#include "run/daily/BoardJson.h"

namespace {

using namespace Korvanta::Daily::BoardJson;

TEST(BoardJson, ReadsTheBoardsAnswers) {
  auto v = Parse(R"( {"date":"2027-03-10","entries":[{"rank":1,"name":"Ann \u00e9\ud83d\ude00\"\\\/",
                     "score":42,"try":"ab","ok":true,"none":null,"x":-1.5e3}], "rank": 3, "rank": 4} )");
  ASSERT_TRUE(v);
  EXPECT_EQ(v->Text("date"), "2027-03-10");
  EXPECT_EQ(v->Count("rank"), 4) << "the last of a name";
  const Value* entries = v->Find("entries");
  ASSERT_TRUE(entries);
  ASSERT_EQ(entries->items.size(), 1u);
  const Value& e = entries->items[0];
  EXPECT_EQ(e.Text("name"), "Ann \xc3\xa9\xf0\x9f\x98\x80\"\\/");
  EXPECT_EQ(e.Count("score"), 42);
  EXPECT_EQ(e.Find("ok")->boolean, true);
  EXPECT_EQ(e.Find("none")->kind, Value::Kind::Null);
  EXPECT_FALSE(e.Find("x")->integer) << "not a whole number";
  EXPECT_FALSE(e.Count("x"));
  EXPECT_FALSE(e.Count("name")) << "a string is no count";
  EXPECT_FALSE(e.Text("score")) << "a number is no text";
  EXPECT_FALSE(e.Find("missing"));
}

TEST(BoardJson, RefusesWhatIsNotJson) {
  const char* bad[] = {
      "",
      "{",
      "}",
      "[1,2",
      "{\"a\":}",
      "{\"a\" 1}",
      "{a:1}",
      "{\"a\":1,}",
      "[1,]",
      "01",
      "1.",
      "-",
      "1e",
      "tru",
      "nul",
      "\"\x01\"",
      "\"\\x\"",
      "\"\\ud800\"",
      "\"\\udc00\"",
      "\"abc",
      "{} {}",
      "[[[[[[[[[[[[[[[[[[[[1]]]]]]]]]]]]]]]]]]]",  // deeper than the board ever nests
      "<html>",
      "\xef\xbb\xbf{}",
  };
  for (const char* text : bad) EXPECT_FALSE(Parse(text)) << text;
}

TEST(BoardJson, CountsAreWholeNumbersThatFit) {
  auto v = Parse(R"({"a":2147483647,"b":2147483648,"c":-1,"d":99999999999999999999,"e":0})");
  ASSERT_TRUE(v);
  EXPECT_EQ(v->Count("a"), 2147483647);
  EXPECT_FALSE(v->Count("b"));
  EXPECT_FALSE(v->Count("c"));
  EXPECT_FALSE(v->Count("d"));
  EXPECT_EQ(v->Count("e"), 0);
}

TEST(BoardJson, AQuotedNameReadsBackAsItself) {
  for (const char* name : {"Ann", "a\"b", "back\\slash", "line\nbreak", "\x01\x1f", "\"}, \"secret\": \"x"}) {
    auto v = Parse("{\"name\":" + Quote(name) + "}");
    ASSERT_TRUE(v) << name;
    EXPECT_EQ(v->Text("name"), name);
    EXPECT_EQ(v->names.size(), 1u) << name;
  }
}

}  // namespace
