#include "content/store/AdsScene.h"

#include <string>

#include "ads/AdsController.h"
#include "ads/AdsManager.h"
#include "core/Tags.h"
#include "engine/GameObject.h"
#include "engine/Rendering.h"
#include "engine/World.h"
#include "engine/services/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Element.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "screens/CanvasPicks.h"

namespace Korvanta::Content {

using Engine::GameObject;
using Engine::World;
namespace Ui = Engine::Ui;

GameObject* CreateAdsManager(World& world) {
  auto* go = world.CreateObject("AdsManager");
  auto* ads = go->AddComponent<AdsManager>();
  const auto& config = Engine::Services::Config(world);
  ads->andoirdAppKey = config.GetString("ads.androidAppKey");
  ads->iosAppKey = config.GetString("ads.iosAppKey");
  // The chest room asks the ad service, through this, whether more picks can be offered.
  Canvases::CanvasPicks::rewardedVideoAvailable(world) = [&world] {
    AdsManager* service = AdsManager::adsManager(world).get();
    return service && service->IsRewardedVideoAvailable();
  };
  return go;
}

namespace {
// Rows count from 0 and are 70 points apart: row 0 starts at 120 and row 1 at 190, which leaves 16
// points between buttons 54 high.
void PanelButton(World& w, GameObject* canvas, const char* name, const char* label, int row) {
  auto* button = Ui::CreateElement(w, name, canvas);
  Ui::Rt(button)
      ->Anchor({0.5f, 0})
      .Pivot({0.5f, 0})
      .Position({0, 120.0f + 70.0f * static_cast<float>(row)})
      .Size({240, 54});
  button->AddComponent<Ui::Image>()->color = Engine::Color(0.2f, 0.45f, 0.9f);
  button->AddComponent<Ui::Button>();
  auto* text = Ui::CreateElement(w, "Text", button);
  Ui::Rt(text)->Stretch();
  auto* t = text->AddComponent<Ui::Text>();
  t->text = label;
  t->fontSize = 18;
}

void BuildAdsTest(World& w) {
  auto* camera = w.CreateObject("Main Camera");
  camera->SetTag(Engine::Tags::MainCamera);
  camera->AddComponent<Engine::Camera>()->backgroundColor = Engine::Color(0.1f, 0.12f, 0.18f);
  Ui::EnsureEventSystem(w);
  CreateAdsManager(w);

  auto* panel = w.CreateObject("AdsTest");
  panel->AddComponent<AdsController>();
  auto* canvas = Ui::CreateElement(w, "Canvas", panel);
  canvas->AddComponent<Ui::Canvas>();
  auto* title = Ui::CreateElement(w, "Title", canvas);
  Ui::Rt(title)->Anchors({0, 0}, {1, 0}).Pivot({0.5f, 0}).Position({0, 50}).Size({-40, 40});
  auto* t = title->AddComponent<Ui::Text>();
  t->text = "Ad test panel";
  t->fontSize = 24;
  t->bold = true;
  PanelButton(w, canvas, "ShowRewarded", "Show rewarded", 0);
  PanelButton(w, canvas, "LoadInterstitial", "Load interstitial", 1);
  PanelButton(w, canvas, "ShowInterstitial", "Show interstitial", 2);
  PanelButton(w, canvas, "LoadBanner", "Load banner", 3);
  PanelButton(w, canvas, "ShowBanner", "Show banner", 4);
}
}  // namespace

void RegisterAdsTestScene(World& world) { world.RegisterScene(kAdsTestScene, BuildAdsTest); }

}  // namespace Korvanta::Content
