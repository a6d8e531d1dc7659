// With the banner shown, no screen of the built Game scene has anything a finger could press
// under it, on a small phone, a tall phone and a landscape window; and nothing moves when the
// banner arrives or goes.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ads/AdsManager.h"
#include "app/Boot.h"
#include "app/Options.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/services/LocalAdNetwork.h"
#include "engine/services/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiTree.h"

namespace {

constexpr float kFrame = 1.0f / 60;

bool IsUnder(const Engine::GameObject* go, const Engine::GameObject* root) {
  for (; go; go = go->parent())
    if (go == root) return true;
  return false;
}

// What a tap lands on: a button, or a graphic that takes pointers (it would swallow the tap).
bool CatchesPointers(const Engine::GameObject* go) {
  if (auto* b = go->GetComponent<Engine::Ui::Button>(); b && b->enabled()) return true;
  for (auto* g : go->GetComponents<Engine::Ui::Graphic>())
    if (g->enabled() && g->raycastTarget) return true;
  return false;
}

// Shows `root` and everything under it, whatever state the screen is in, so that every button
// it can ever show is laid out; puts the old states back when it ends.
class EverythingShown {
 public:
  explicit EverythingShown(Engine::GameObject* root) { Show(root); }
  ~EverythingShown() {
    for (auto it = hidden_.rbegin(); it != hidden_.rend(); ++it) (*it)->SetActive(false);
  }

 private:
  void Show(Engine::GameObject* go) {
    if (!go->activeSelf()) {
      hidden_.push_back(go);
      go->SetActive(true);
    }
    for (auto* child : go->children()) Show(child);
  }
  std::vector<Engine::GameObject*> hidden_;
};

}  // namespace

TEST(BannerBand, NoPressableElementOfAnyScreenLiesUnderTheBanner) {
  struct Size {
    int width, height;
    float bannerPoints;
  } sizes[] = {{360, 640, 50}, {390, 844, 50}, {1280, 720, 90}};
  // Each screen with the parts that are shown one at a time (popups, alternatives, offers).
  const char* screens[] = {"Canvas/MainMenu",
                           "Canvas/MainMenu/Settings/SettingsOpen",
                           "Canvas/Game",
                           "Canvas/GameOver",
                           "Canvas/LevelComplete",
                           "Canvas/TopPanel",
                           "Store",
                           "ChestRoom",
                           "TouchCanvas"};
  for (const Size& size : sizes) {
    SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
    Korvanta::App::Options options;
    options.headless = true;
    options.settingsPath = ":memory:";
    options.sets = {"ads.androidAppKey=test-app-key", "ads.loadSeconds=0.1"};
    auto game = Korvanta::App::Boot(options, std::pair{size.width, size.height});
    ASSERT_TRUE(game);
    Engine::World& w = *game->world;
    w.StepFrames(2, kFrame);
    ASSERT_TRUE(Korvanta::AdsManager::adsManager(w));
    Korvanta::AdsManager::adsManager(w)->LoadBanner();
    w.StepFrames(20, kFrame);
    auto* banner = Engine::Ui::FindByPath(w, "TestAds/Canvas/Banner");
    ASSERT_TRUE(Engine::Ui::IsShownElement(banner));
    Engine::Ui::Rect band{};
    for (auto& v : Engine::Ui::VisitShownElements(w))
      if (v.object == banner) band = v.rect;
    EXPECT_FLOAT_EQ(band.height, size.bannerPoints);
    EXPECT_FLOAT_EQ(band.yMax(), Engine::Ui::Screen::Of(w).heightPoints());
    EXPECT_GE(band.y, Engine::Ui::Screen::kReferenceHeight) << "the layouts' reference height is left above it";

    for (const char* path : screens) {
      SCOPED_TRACE(path);
      auto* root = Engine::Ui::FindByPath(w, path);
      ASSERT_NE(root, nullptr);
      EverythingShown shown(root);
      for (auto* p = root; p; p = p->parent()) ASSERT_TRUE(p->activeSelf()) << "the screen's parents are shown";
      int pressable = 0;
      for (auto& v : Engine::Ui::VisitShownElements(w)) {
        if (!IsUnder(v.object, root) || !CatchesPointers(v.object)) continue;
        ++pressable;
        EXPECT_FALSE(v.rect.Overlaps(band)) << v.object->Path() << " at y " << v.rect.y << " to " << v.rect.yMax()
                                            << " reaches into the banner from y " << band.y;
      }
      if (std::string(path) != "Canvas/Game" && std::string(path) != "Canvas/TopPanel") {
        EXPECT_GT(pressable, 0) << "the screen has something to press";
      }
    }
  }
}

namespace {

// Where every shown element of the game's own canvases is on the screen, in pixels.
std::map<std::string, Engine::Ui::Rect> PixelRects(Engine::World& w) {
  std::map<std::string, Engine::Ui::Rect> rects;
  const float scale = Engine::Ui::Screen::Of(w).scale();
  auto* ads = Engine::Ui::FindByPath(w, "TestAds");
  for (auto& v : Engine::Ui::VisitShownElements(w)) {
    if (ads && IsUnder(v.object, ads)) continue;
    rects[v.object->Path()] = {v.rect.x * scale, v.rect.y * scale, v.rect.width * scale, v.rect.height * scale};
  }
  return rects;
}

void ExpectNothingMoved(const std::map<std::string, Engine::Ui::Rect>& before,
                        const std::map<std::string, Engine::Ui::Rect>& after) {
  int compared = 0;
  for (const auto& [path, a] : before) {
    auto it = after.find(path);
    if (it == after.end()) continue;
    ++compared;
    const Engine::Ui::Rect& b = it->second;
    EXPECT_NEAR(a.x, b.x, 0.01f) << path;
    EXPECT_NEAR(a.y, b.y, 0.01f) << path;
    EXPECT_NEAR(a.width, b.width, 0.01f) << path;
    EXPECT_NEAR(a.height, b.height, 0.01f) << path;
  }
  EXPECT_GT(compared, 10) << "the menu was on screen both times";
}

}  // namespace

TEST(BannerBand, NothingMovesWhenTheBannerLoadsOrWhenAdsAreSwitchedOff) {
  for (auto [width, height] : {std::pair{360, 640}, std::pair{390, 844}, std::pair{1440, 3200}}) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    Korvanta::App::Options options;
    options.headless = true;
    options.settingsPath = ":memory:";
    options.sets = {"ads.androidAppKey=test-app-key", "ads.loadSeconds=0.1"};
    auto game = Korvanta::App::Boot(options, std::pair{width, height});
    ASSERT_TRUE(game);
    Engine::World& w = *game->world;
    w.StepFrames(1, kFrame);
    auto first = PixelRects(w);  // the first frame, long before the banner loads
    ASSERT_TRUE(Korvanta::AdsManager::adsManager(w));
    Korvanta::AdsManager::adsManager(w)->LoadBanner();
    w.StepFrames(20, kFrame);
    ASSERT_TRUE(Engine::Ui::IsShownElement(Engine::Ui::FindByPath(w, "TestAds/Canvas/Banner")));
    ExpectNothingMoved(first, PixelRects(w));

    // Ads switched off from the settings popup: the banner goes, the popup and the menu stay put.
    auto* settings = Engine::Ui::FindByPath(w, "Canvas/MainMenu/Settings/ButtonSettings");
    ASSERT_TRUE(Engine::Ui::EventSystem::PressCenterOf(settings));
    w.StepFrames(2, kFrame);
    auto popupOpen = PixelRects(w);
    ASSERT_TRUE(popupOpen.count("Canvas/MainMenu/Settings/SettingsOpen/NoAds"));
    ASSERT_TRUE(Engine::Ui::EventSystem::PressCenterOf(
        Engine::Ui::FindByPath(w, "Canvas/MainMenu/Settings/SettingsOpen/NoAds")));
    w.StepFrames(5, kFrame);
    EXPECT_FALSE(Engine::Ui::IsShownElement(Engine::Ui::FindByPath(w, "TestAds/Canvas/Banner")));
    ExpectNothingMoved(popupOpen, PixelRects(w));
  }
}
