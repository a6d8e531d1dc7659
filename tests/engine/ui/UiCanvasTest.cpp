#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Element.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Screen.h"
#include "engine/ui/ScreenSize.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTree.h"

using namespace Engine;
using namespace Engine::Ui;

namespace {

// A world with an event system and one canvas.
struct UiFixture : ::testing::Test {
  World world;
  GameObject* canvas = nullptr;
  void SetUp() override {
    World::BuildScope scope(world);
    EnsureEventSystem(world);
    canvas = CreateCanvas(world, "Canvas");
  }
  GameObject* Box(const std::string& name, GameObject* parent, Rect r) {
    auto* go = CreateElement(world, name, parent);
    Rt(go)->Anchor({0, 0}).Pivot({0, 0}).Position({r.x, r.y}).Size({r.width, r.height});
    go->AddComponent<Image>();
    return go;
  }
  Button* ButtonAt(const std::string& name, GameObject* parent, Rect r, int* clicks) {
    auto* go = Box(name, parent, r);
    auto* b = go->AddComponent<Button>();
    b->onClick.AddUnownedListener([clicks] { ++*clicks; });
    return b;
  }
  void Tap(float x, float y) {
    world.input().PointerDown(x, y);
    world.input().PointerUp(x, y);
    world.Step(1.0f / 60);
  }
};

void ExpectRect(const Rect& got, const Rect& want) {
  EXPECT_NEAR(got.x, want.x, 1e-3);
  EXPECT_NEAR(got.y, want.y, 1e-3);
  EXPECT_NEAR(got.width, want.width, 1e-3);
  EXPECT_NEAR(got.height, want.height, 1e-3);
}

}  // namespace

TEST(UiScreen, CanvasGrowsAlongTheLongerSideOfTheReference) {
  World world;
  struct Case {
    int w, h;
    float scale, widthPoints, heightPoints;
  } cases[] = {
      {360, 640, 1, 360, 640},              // the reference
      {1080, 1920, 3, 360, 640},            // 9:16
      {1440, 3200, 4, 360, 800},            // 9:20
      {1080, 2520, 3, 360, 840},            // 9:21
      {1280, 720, 1.125f, 1137.778f, 640},  // a wide desktop window
      {0, 0, 1.0f / 640, 360, 640},         // a minimised window never divides by zero
  };
  for (const auto& c : cases) {
    ScreenSize size(world, c.w, c.h);
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    if (c.w > 0) {
      EXPECT_NEAR(Screen::Of(world).scale(), c.scale, 1e-3);
      EXPECT_NEAR(Screen::Of(world).widthPoints(), c.widthPoints, 1e-2);
      EXPECT_NEAR(Screen::Of(world).heightPoints(), c.heightPoints, 1e-2);
    } else {
      EXPECT_GT(Screen::Of(world).scale(), 0);
      EXPECT_TRUE(std::isfinite(Screen::Of(world).widthPoints()));
    }
  }
}

TEST_F(UiFixture, AnchorsPlaceElementsOnPhoneScreensOfEveryShape) {
  auto* panel = CreateElement(world, "Panel", canvas);
  Rt(panel)->Stretch(10, 20, 30, 40);
  auto* topRight = CreateElement(world, "TopRight", panel);
  Rt(topRight)->Anchor({1, 0}).Pivot({1, 0}).Position({-5, 5}).Size({50, 20});
  auto* bottomBar = CreateElement(world, "BottomBar", panel);
  Rt(bottomBar)->Anchors({0, 1}, {1, 1}).Pivot({0.5f, 1}).Position({0, 0}).Size({-20, 30});
  auto* centred = CreateElement(world, "Centred", canvas);
  Rt(centred)->Size({100, 50}).Position({0, -10});
  auto* scaled = CreateElement(world, "Scaled", canvas);
  Rt(scaled)->Size({100, 50});
  scaled->transform().SetLocalScale({2, 0.5f, 1});

  struct Case {
    int w, h;
    Rect panel, topRight, bottomBar, centred, scaled;  // points
  } cases[] = {
      {360, 640, {10, 20, 320, 580}, {275, 25, 50, 20}, {20, 570, 300, 30}, {130, 285, 100, 50}, {80, 307.5f, 200, 25}},
      {1440,
       3200,
       {10, 20, 320, 740},
       {275, 25, 50, 20},
       {20, 730, 300, 30},
       {130, 365, 100, 50},
       {80, 387.5f, 200, 25}},
  };
  for (const auto& c : cases) {
    ScreenSize size(world, c.w, c.h);
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    ExpectRect(Rt(canvas)->rect(), {0, 0, Screen::Of(world).widthPoints(), Screen::Of(world).heightPoints()});
    ExpectRect(Rt(panel)->rect(), c.panel);
    ExpectRect(Rt(topRight)->rect(), c.topRight);
    ExpectRect(Rt(bottomBar)->rect(), c.bottomBar);
    ExpectRect(Rt(centred)->rect(), c.centred);
    ExpectRect(Rt(scaled)->rect(), c.scaled);
    ExpectRect(Rt(topRight)->pixelRect(), c.topRight.Scaled(Screen::Of(world).scale()));
  }
}

TEST(UiImage, FillAmountIsKeptWithinZeroAndOne) {
  World world;
  auto* img = CreateElement(world, "Fill", nullptr)->AddComponent<Image>();
  EXPECT_FLOAT_EQ(img->fillAmount(), 1);
  struct Case {
    float in, out;
  } cases[] = {{-0.5f, 0}, {0, 0}, {0.25f, 0.25f}, {1, 1}, {1.5f, 1}, {NAN, 0}, {INFINITY, 1}, {-INFINITY, 0}};
  for (const auto& c : cases) {
    img->SetFillAmount(c.in);
    EXPECT_FLOAT_EQ(img->fillAmount(), c.out) << c.in;
  }
}

TEST_F(UiFixture, PressesHitTheTopmostElementThatCatchesPointers) {
  int below = 0, above = 0, child = 0, other = 0;
  ButtonAt("Below", canvas, {0, 0, 200, 200}, &below);
  auto* aboveBtn = ButtonAt("Above", canvas, {100, 100, 200, 200}, &above);
  ButtonAt("Child", aboveBtn->gameObject(), {50, 50, 20, 20}, &child);  // relative to its parent, drawn after it
  auto* label = CreateElement(world, "Label", aboveBtn->gameObject());
  Rt(label)->Anchor({0, 0}).Pivot({0, 0}).Position({100, 100}).Size({50, 50});
  label->AddComponent<Text>()->text = "a label";  // texts let presses through by default
  auto* seeThrough = Box("SeeThrough", canvas, {0, 0, 50, 50});
  seeThrough->GetComponent<Image>()->raycastTarget = false;
  auto* hidden = ButtonAt("Hidden", canvas, {0, 250, 50, 50}, &other)->gameObject();
  hidden->SetActive(false);
  auto* overlay = CreateCanvas(world, "Overlay", 5);
  ButtonAt("OnTop", overlay, {300, 0, 60, 60}, &other);
  ButtonAt("BelowOverlay", canvas, {300, 0, 60, 60}, &other);  // drawn later, but on a lower canvas

  struct Case {
    float x, y;
    const char* want;  // name of the hit element, or "" for none
  } cases[] = {
      {50, 50, "Below"}, {120, 120, "Above"}, {155, 155, "Child"}, {210, 210, "Above"},
      {10, 10, "Below"}, {10, 275, ""},       {320, 20, "OnTop"},  {359, 639, "Canvas"},
  };
  for (const auto& c : cases) {
    GameObject* hit = RaycastAt(world, c.x, c.y);
    std::string name = hit ? hit->name() : "";
    // The canvas root itself has no graphic, so empty space hits nothing.
    std::string want = std::string(c.want) == "Canvas" ? "" : c.want;
    EXPECT_EQ(name, want) << c.x << "," << c.y;
  }

  Tap(155, 155);
  Tap(210, 210);  // over the label: the press reaches the button under it
  Tap(50, 50);
  EXPECT_EQ(child, 1);
  EXPECT_EQ(above, 1);
  EXPECT_EQ(below, 1);
}

TEST_F(UiFixture, ClicksNeedAnInteractableButtonAndAReleaseOverIt) {
  int clicks = 0;
  auto* b = ButtonAt("B", canvas, {0, 0, 100, 100}, &clicks);
  auto* group = canvas->AddComponent<CanvasGroup>();

  Tap(50, 50);
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(b->IsInteractable());

  b->interactable = false;
  Tap(50, 50);
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(b->IsInteractable());
  b->interactable = true;

  group->interactable = false;
  Tap(50, 50);
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(b->IsInteractable());
  group->interactable = true;

  group->blocksRaycasts = false;  // presses pass through the whole group
  EXPECT_EQ(RaycastAt(world, 50, 50), nullptr);
  Tap(50, 50);
  EXPECT_EQ(clicks, 1);
  group->blocksRaycasts = true;

  // Pressed on the button, released elsewhere: no click.
  world.input().PointerDown(50, 50);
  world.Step(1.0f / 60);
  world.input().PointerUp(200, 200);
  world.Step(1.0f / 60);
  EXPECT_EQ(clicks, 1);

  // The press is dispatched in the next frame, before any Update.
  ASSERT_TRUE(EventSystem::PressCenterOf(b->gameObject()));
  EXPECT_EQ(clicks, 1);
  world.Step(1.0f / 60);
  EXPECT_EQ(clicks, 2);

  b->gameObject()->SetActive(false);
  EXPECT_FALSE(EventSystem::PressCenterOf(b->gameObject()));
  EXPECT_EQ(world.input().PendingPointerEvents(), 0u);
}

TEST_F(UiFixture, GroupAlphasMultiplyIntoWhatIsDrawn) {
  auto* outer = CreateElement(world, "Outer", canvas);
  Rt(outer)->Stretch();
  outer->AddComponent<CanvasGroup>()->alpha = 0.5f;
  auto* inner = Box("Inner", outer, {0, 0, 10, 10});
  inner->AddComponent<CanvasGroup>()->alpha = 0.5f;
  inner->GetComponent<Image>()->color = {1, 0, 0, 0.8f};
  auto* label = CreateElement(world, "Label", inner);
  auto* text = label->AddComponent<Text>();
  text->fontSize = 20;

  ScreenSize size(world, 1080, 1920);
  auto items = CollectDrawList(world);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].kind, DrawItem::Kind::Image);
  EXPECT_NEAR(items[0].color.a, 0.2f, 1e-6);
  ExpectRect(items[0].rect, {0, 0, 30, 30});
  EXPECT_EQ(items[1].kind, DrawItem::Kind::Text);
  EXPECT_NEAR(items[1].color.a, 0.25f, 1e-6);
  EXPECT_FLOAT_EQ(items[1].fontSizePixels, 60);
  EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(label), 0.25f);
}

TEST_F(UiFixture, AButtonThatCannotBePressedIsDrawnDimmed) {
  auto* face = Box("Face", canvas, {0, 0, 10, 10});
  face->GetComponent<Image>()->color = {0.2f, 0.4f, 0.8f, 1};
  auto* button = face->AddComponent<Button>();
  auto colourNow = [&] { return CollectDrawList(world).at(0).color; };
  EXPECT_FLOAT_EQ(colourNow().b, 0.8f);
  button->interactable = false;
  Color dim = colourNow();
  EXPECT_LT(dim.b, 0.5f);
  EXPECT_FLOAT_EQ(dim.b / dim.r, 4.0f);  // darker, same hue
  EXPECT_FLOAT_EQ(dim.a, 1.0f);
}

namespace {
struct DragProbe : Component, IBeginDragHandler, IDragHandler, IEndDragHandler, IPointerDownHandler {
  std::vector<std::string> log;
  void OnPointerDown(PointerEventData&) override { log.push_back("down"); }
  void OnBeginDrag(PointerEventData&) override { log.push_back("begin " + Axis()); }
  void OnDrag(PointerEventData& d) override {
    log.push_back("drag " + Axis() + " dx " + std::to_string(int(d.delta.x)));
  }
  void OnEndDrag(PointerEventData&) override { log.push_back("end"); }
  std::string Axis() const { return std::to_string(int(std::lround(world().input().GetAxis("Mouse X") * 10))); }
};
}  // namespace

TEST_F(UiFixture, DragsRunBeginDragEndAndFeedTheFramesMovementToMouseX) {
  ScreenSize size(world, 720, 1280);  // 2 pixels per point
  world.input().SetSensitivity(0.1f);
  auto* zone = Box("TouchZone", canvas, {0, 0, 360, 640});
  auto* probe = zone->AddComponent<DragProbe>();
  int clicks = 0;
  ButtonAt("Btn", zone, {0, 0, 50, 50}, &clicks);  // a button inside the drag area

  world.input().PointerDown(20, 20);  // on the button
  world.Step(1.0f / 60);
  EXPECT_EQ(world.input().GetAxis("Mouse X"), 0);  // cleared at the end of the frame
  world.input().PointerMove(24, 20);               // 2 points: below the threshold
  world.Step(1.0f / 60);
  world.input().PointerMove(40, 20);  // two movements in one frame are one
  world.input().PointerMove(60, 20);
  world.Step(1.0f / 60);
  world.input().PointerMove(40, 20);
  world.Step(1.0f / 60);
  world.input().PointerUp(40, 20);
  world.Step(1.0f / 60);

  // Axis values are Mouse X x 10: points moved this frame x sensitivity 0.1 x 10. The frame the
  // drag starts in also hands on the 2 points moved below the threshold a frame earlier.
  std::vector<std::string> want{"begin 20", "drag 20 dx 18", "drag -10 dx -10", "end"};
  EXPECT_EQ(probe->log, want);  // the press went to the button, so the zone saw no down
  EXPECT_EQ(clicks, 0);         // the drag took the press over from the button

  // A short press with no movement on the button is still a click.
  Tap(20, 20);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(probe->log.size(), want.size());
}

// The canvases shrink to make room for a banner; a finger's movement must not.
TEST_F(UiFixture, TheSameDragInPixelsGivesTheSameAxisWithOrWithoutABanner) {
  struct AxisProbe : Component, IDragHandler {
    std::vector<float> axes;
    void OnDrag(PointerEventData&) override { axes.push_back(world().input().GetAxis("Mouse X")); }
  };
  ScreenSize size(world, 360, 640);
  world.input().SetSensitivity(1);
  auto* probe = Box("TouchZone", canvas, {0, 0, 360, 640})->AddComponent<AxisProbe>();
  std::vector<std::vector<float>> seen;
  for (float band : {0.0f, 50.0f, 90.0f}) {
    Screen::Of(world).SetBottomBand(band);
    probe->axes.clear();
    world.input().PointerDown(100, 200);
    world.Step(1.0f / 60);
    for (float x : {110.0f, 150.0f, 130.0f}) {
      world.input().PointerMove(x, 200);
      world.Step(1.0f / 60);
    }
    world.input().PointerUp(130, 200);
    world.Step(1.0f / 60);
    seen.push_back(probe->axes);
  }
  Screen::Of(world).SetBottomBand(0);
  EXPECT_EQ(seen[0], (std::vector<float>{10, 40, -20}));  // points at 360 x 640 are pixels
  EXPECT_EQ(seen[1], seen[0]);
  EXPECT_EQ(seen[2], seen[0]);
}

TEST_F(UiFixture, ACancelEndsTheDragWhereItWasWithNoMovementAndNoClick) {
  ScreenSize size(world, 720, 1280);
  world.input().SetSensitivity(0.1f);
  auto* zone = Box("TouchZone", canvas, {0, 0, 360, 640});
  auto* probe = zone->AddComponent<DragProbe>();
  int clicks = 0;
  ButtonAt("Btn", canvas, {200, 200, 100, 100}, &clicks);

  world.input().PointerDown(20, 20);
  world.input().PointerMove(60, 20);
  world.Step(1.0f / 60);
  world.input().PointerCancel();
  world.Step(1.0f / 60);
  std::vector<std::string> want{"down", "begin 20", "drag 20 dx 20", "end"};
  EXPECT_EQ(probe->log, want);    // no movement towards a release point
  world.input().PointerCancel();  // nothing pressed: nothing happens
  world.Step(1.0f / 60);
  EXPECT_EQ(probe->log.size(), want.size());

  // A press on a button that the system takes away is no click.
  world.input().PointerDown(500, 500);  // pixels: the button's middle
  world.input().PointerCancel();
  world.Step(1.0f / 60);
  EXPECT_EQ(clicks, 0);
  Tap(500, 500);
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiFixture, APressSelectsItsButtonAndAPressOnNothingClearsTheSelection) {
  int clicks = 0;
  auto* a = ButtonAt("A", canvas, {0, 0, 50, 50}, &clicks);
  auto* es = EventSystem::Current(world);
  ASSERT_NE(es, nullptr);
  EXPECT_EQ(es->currentSelectedGameObject(), nullptr);
  Tap(10, 10);
  EXPECT_EQ(es->currentSelectedGameObject(), a->gameObject());
  Tap(200, 200);
  EXPECT_EQ(es->currentSelectedGameObject(), nullptr);
  es->SetSelectedGameObject(a->gameObject());
  EXPECT_EQ(es->currentSelectedGameObject(), a->gameObject());
  world.Destroy(a->gameObject());
  world.Step(1.0f / 60);
  EXPECT_EQ(es->currentSelectedGameObject(), nullptr);  // never a dangling selection
}

TEST(UiEventSystem, EachWorldDispatchesOnlyItsOwnPointerEvents) {
  int clicks = 0;
  for (int round = 0; round < 2; ++round) {
    World world;
    GameObject* canvas;
    {
      World::BuildScope scope(world);
      EnsureEventSystem(world);
      canvas = CreateCanvas(world, "Canvas");
      auto* b = CreateElement(world, "B", canvas);
      b->AddComponent<Image>();
      b->AddComponent<Button>()->onClick.AddUnownedListener([&clicks] { ++clicks; });
    }
    EXPECT_EQ(world.input().pointerReceiver(), EventSystem::Current(world));
    world.input().PointerDown(180, 320);
    world.input().PointerUp(180, 320);
    world.Step(1.0f / 60);
    world.input().PointerDown(180, 320);  // left queued when this world ends
  }
  EXPECT_EQ(clicks, 2);
}
