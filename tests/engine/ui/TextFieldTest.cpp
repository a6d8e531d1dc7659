// The text field: a tap focuses it, typing from the world's input goes to it within its length
// and its characters, Enter and Escape end it, a press elsewhere lets go, and the platform hears
// every change it must mirror (the page's hidden input).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Element.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include "engine/ui/UiTree.h"

using namespace Engine;
using namespace Engine::Ui;

namespace {

struct TextFieldTest : ::testing::Test {
  World world;
  GameObject* canvas = nullptr;
  GameObject* box = nullptr;
  TextField* field = nullptr;
  GameObject* other = nullptr;
  std::vector<TextInputState> told;  // what the platform heard
  std::vector<std::string> submitted;
  int cancelled = 0;

  void SetUp() override {
    World::BuildScope scope(world);
    EnsureEventSystem(world);
    canvas = CreateCanvas(world, "Canvas");
    box = CreateElement(world, "Name", canvas);
    Rt(box)->Position({0, -100}).Size({240, 48});
    box->AddComponent<Image>();
    auto* label = CreateElement(world, "Text", box);
    Rt(label)->Stretch(12, 0, 12, 0);
    label->AddComponent<Text>()->alignment = TextAlign::MiddleLeft;
    auto* caret = CreateElement(world, "Caret", box);
    Rt(caret)->Size({2, 24});
    caret->AddComponent<Image>();
    auto* hint = CreateElement(world, "Placeholder", box);
    Rt(hint)->Stretch(12, 0, 12, 0);
    hint->AddComponent<Text>()->text = "Your name";
    field = box->AddComponent<TextField>();
    field->maxLength = 5;
    field->allowed = [](char32_t c) { return c != '!'; };
    field->onSubmit.AddUnownedListener([this](const std::string& v) { submitted.push_back(v); });
    field->onCancel.AddUnownedListener([this] { ++cancelled; });
    other = CreateElement(world, "Other", canvas);
    Rt(other)->Position({0, 100}).Size({240, 48});
    other->AddComponent<Image>();
    other->AddComponent<Button>();
    world.input().onTextInput = [this](const TextInputState& s) { told.push_back(s); };
    world.Step(1.0f / 60);
  }
  // The members after the world go first; the world's last calls must not reach them.
  void TearDown() override { world.input().onTextInput = nullptr; }
  void Tap(GameObject* go) {
    ASSERT_TRUE(EventSystem::PressCenterOf(go));
    world.Step(1.0f / 60);
  }
  void Type(const std::string& s) {
    world.input().TypeText(s);
    world.Step(1.0f / 60);
  }
  void Key(TextEvent::Kind k) {
    world.input().TextKey(k);
    world.Step(1.0f / 60);
  }
  [[nodiscard]] std::string Shown() const { return box->Find("Text")->GetComponent<Text>()->text; }
};

TEST_F(TextFieldTest, ATapFocusesAndTypingFillsItWithinItsLengthAndCharacters) {
  Type("Ann");  // nothing has focus: dropped
  EXPECT_EQ(field->value(), "");
  EXPECT_TRUE(box->Find("Placeholder")->activeSelf());
  EXPECT_FALSE(box->Find("Caret")->activeSelf());

  Tap(box);
  ASSERT_TRUE(field->focused());
  EXPECT_TRUE(box->Find("Caret")->activeSelf());
  ASSERT_FALSE(told.empty());
  EXPECT_TRUE(told.back().active);
  EXPECT_EQ(told.back().maxLength, 5u);

  Type("A!n");
  EXPECT_EQ(field->value(), "An");  // '!' is refused
  EXPECT_EQ(Shown(), "An");
  EXPECT_FALSE(box->Find("Placeholder")->activeSelf());
  Type(" é");
  Type("xyz");
  EXPECT_EQ(field->value(), "An éx");  // five code points, é being two bytes
  Key(TextEvent::Kind::Backspace);
  Key(TextEvent::Kind::Backspace);
  EXPECT_EQ(field->value(), "An ");  // the whole é, not half of it
  EXPECT_EQ(told.back().text, "An ");
}

TEST_F(TextFieldTest, ATapAndTheTypingAfterItInOneFrameBothCount) {
  // The page focuses its input in the tap's own handler, so typing can come before the frame
  // that dispatches the tap.
  EventSystem::PressCenterOf(box);
  world.input().ReplaceText("Bo");
  world.Step(1.0f / 60);
  EXPECT_TRUE(field->focused());
  EXPECT_EQ(field->value(), "Bo");
}

TEST_F(TextFieldTest, EnterSubmitsEscapeCancelsAndAPressElsewhereLetsGo) {
  struct Case {
    const char* what;
    TextEvent::Kind key;  // Insert: a tap on the other element instead
    std::vector<std::string> submitted;
    int cancelled;
  };
  const Case cases[] = {
      {"Enter", TextEvent::Kind::Submit, {"Al"}, 0},
      {"Escape", TextEvent::Kind::Cancel, {}, 1},
      {"the platform's own blur", TextEvent::Kind::Blur, {}, 0},
      {"a tap elsewhere", TextEvent::Kind::Insert, {}, 0},
  };
  for (const Case& c : cases) {
    submitted.clear();
    cancelled = 0;
    field->SetValue("");
    Tap(box);
    Type("Al");
    if (c.key == TextEvent::Kind::Insert)
      Tap(other);
    else
      Key(c.key);
    EXPECT_FALSE(field->focused()) << c.what;
    EXPECT_FALSE(told.back().active) << c.what;
    EXPECT_FALSE(box->Find("Caret")->activeSelf()) << c.what;
    EXPECT_EQ(submitted, c.submitted) << c.what;
    EXPECT_EQ(cancelled, c.cancelled) << c.what;
    EXPECT_EQ(field->value(), "Al") << c.what << ": the text stays";
    Type("x");
    EXPECT_EQ(field->value(), "Al") << c.what << ": no typing after it";
  }
}

TEST_F(TextFieldTest, ThePlatformsWholeTextIsFilteredAndThePlatformFollowsOnlyARefusal) {
  Tap(box);
  const size_t before = told.size();
  world.input().ReplaceText("Kim");
  world.Step(1.0f / 60);
  EXPECT_EQ(field->value(), "Kim");
  EXPECT_EQ(told.size(), before) << "the input already holds what was typed";
  world.input().ReplaceText("Kim!!");
  world.Step(1.0f / 60);
  EXPECT_EQ(field->value(), "Kim");
  ASSERT_EQ(told.size(), before + 1) << "the input must drop the refused characters";
  EXPECT_EQ(told.back().text, "Kim");
  world.input().ReplaceText("Kimberley");
  world.Step(1.0f / 60);
  EXPECT_EQ(field->value(), "Kimbe");
  EXPECT_EQ(told.back().text, "Kimbe");
}

TEST_F(TextFieldTest, FilterKeepsPrintableWellFormedCharactersUpToTheLength) {
  field->maxLength = 4;
  field->allowed = nullptr;
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"abcdef", "abcd"},
      {"a\tb\nc", "abc"},  // control characters
      {"\x7f"
       "ab",
       "ab"},  // delete
      {"a\xff"
       "b",
       "ab"},            // a byte that starts nothing
      {"a\xc3", "a"},    // a cut sequence at the end
      {"\xc3(x", "(x"},  // a lead byte without its continuation
      {"\xc0\xaf"
       "z",
       "z"},  // an overlong '/'
      {"\xed\xa0\x80"
       "q",
       "q"},                                                     // a surrogate
      {"\xf0\x9f\x9b\xa9\xc3\xa9", "\xf0\x9f\x9b\xa9\xc3\xa9"},  // four bytes and two: two code points
  };
  for (const auto& c : cases) EXPECT_EQ(field->Filter(c.in), c.out) << c.in;
}

TEST_F(TextFieldTest, AFieldThatCannotBeUsedTakesNoFocusAndHidingItLetsGo) {
  Tap(box);
  ASSERT_TRUE(field->focused());
  box->SetActive(false);
  EXPECT_FALSE(field->focused());
  EXPECT_FALSE(told.back().active);
  box->SetActive(true);
  world.Step(1.0f / 60);

  auto* group = box->AddComponent<CanvasGroup>();
  group->interactable = false;
  Tap(box);
  EXPECT_FALSE(field->focused());
  const Vec2 c = Rt(box)->pixelRect().center();
  EXPECT_EQ(TextField::At(world, c.x, c.y), nullptr);
  group->interactable = true;
  EXPECT_EQ(TextField::At(world, c.x, c.y), field);
  const Vec2 o = Rt(other)->pixelRect().center();
  EXPECT_EQ(TextField::At(world, o.x, o.y), nullptr);

  Tap(box);
  ASSERT_TRUE(field->focused());
  world.Destroy(box);
  world.Step(1.0f / 60);
  EXPECT_EQ(world.input().textReceiver(), nullptr);
  world.input().TypeText("late");
  world.Step(1.0f / 60);  // reaches nobody, and nothing freed
}

TEST_F(TextFieldTest, TheCaretSitsAfterTheTextAndBlinks) {
  Tap(box);
  auto* caret = box->Find("Caret");
  const float empty = Rt(caret)->rect().x;
  Type("WWW");
  world.Step(1.0f / 60);
  const float after = Rt(caret)->rect().x;
  EXPECT_NEAR(after - empty, Text::MeasureIn(world, "WWW", 18, false), 0.5f);
  auto* image = caret->GetComponent<Image>();
  EXPECT_TRUE(image->enabled()) << "shown at once after a change";
  for (int i = 0; i < 40; ++i) world.Step(1.0f / 60);  // past the blink's half
  EXPECT_FALSE(image->enabled());
  for (int i = 0; i < 32; ++i) world.Step(1.0f / 60);
  EXPECT_TRUE(image->enabled());
}

TEST_F(TextFieldTest, TheUiDumpNamesTheFieldAndItsFocus) {
  auto line = [&] {
    for (const auto& e : ShownElements(world))
      if (e.path == "Canvas/Name") return FormatElement(e);
    return std::string();
  };
  EXPECT_EQ(line(), "Canvas/Name TextField interactable=true");
  Tap(box);
  EXPECT_EQ(line(), "Canvas/Name TextField interactable=true focused=true");
}

}  // namespace
