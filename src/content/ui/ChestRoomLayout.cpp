#include "content/ui/Bindings.h"
#include "content/ui/Burst.h"
#include "content/ui/MainActions.h"
#include "content/ui/ScreenLayouts.h"
#include "content/ui/Widgets.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Element.h"
#include "screens/CanvasPicks.h"
#include "screens/Pick.h"
#include "screens/StoreItem.h"

namespace Korvanta::Content {

using Engine::GameObject;
using Engine::World;
using Engine::Ui::TextAlign;
using namespace Layout;

namespace {

// Three chests and two gaps make a grid 312 points wide and high. It starts at 156 and ends at
// 468, 16 points above the buttons.
constexpr float kChest = 96, kGap = 12;

void BuildPick(World& w, GameObject* picks, int index) {
  auto* go = Group(w, picks, "Pick" + std::to_string(index + 1));
  const int column = index % 3, row = index / 3;  // three chests a row
  TopLeft(go, static_cast<float>(column) * (kChest + kGap), static_cast<float>(row) * (kChest + kGap), kChest, kChest);
  auto* button = Panel(w, go, "Button", {0.62f, 0.38f, 0.18f, 1}, "chest", true);
  button->AddComponent<Engine::Ui::Button>();
  FillParent(button);
  // The open look: the prize on a glowing tile, the gem it pays in, and a burst as it opens.
  auto* open = Panel(w, go, "Open", Palette::Panel, "rounded", true);
  FillParent(open);
  FillParent(Panel(w, open, "Glow", {1.0f, 0.85f, 0.35f, 0.28f}, "circle"), 6, 6, 6, 6);
  Top(Panel(w, open, "Icon", Palette::Gem, "gem"), 10, 34, 34);
  Top(Label(w, open, "Text", "0", 28, Palette::Gold, TextAlign::MiddleCenter, true), 44, 90, 34);
  Top(Label(w, open, "Caption", "GEMS", 12, Palette::SoftText), 76, 90, 14);
  auto* burst = Burst::Add(w, go, 14, Palette::Gold, "star", 12, 80);
  auto* pick = go->AddComponent<Canvases::Pick>();
  Engine::Weak<GameObject> openWeak(open);
  Engine::Weak<Burst> burstWeak(burst);
  Bind(pick->OnItemPicked, go, [openWeak, burstWeak] {
    if (auto* o = openWeak.get()) o->SetActive(true);
    if (auto* b = burstWeak.get()) b->Play();
  });
}

}  // namespace

GameObject* BuildChestRoom(World& w) {
  Engine::Ui::EnsureEventSystem(w);
  auto* room = Engine::Ui::CreateCanvas(w, "ChestRoom", CanvasOrder::ChestRoom);
  FillParent(Panel(w, room, "Background", Palette::Backdrop, "", true), 0, 56, 0, 0);
  auto* panel = Group(w, room, "Panel");
  FillParent(panel);
  Top(Label(w, panel, "Title", "Chest room", 30, Palette::Gold, TextAlign::MiddleCenter, true), 72, 320, 40);
  Top(Label(w, panel, "BestPrize", "Best prize:0", 20, Palette::Text), 116, 300, 28);
  auto* picks = Group(w, panel, "Picks");
  Top(picks, 156, 3 * kChest + 2 * kGap, 3 * kChest + 2 * kGap);
  for (int i = 0; i < Canvases::CanvasPicks::kAllPicks; ++i) BuildPick(w, picks, i);

  auto* buttons = Group(w, panel, "Buttons");
  Top(buttons, 484, 300, 100);
  auto* left = Panel(w, buttons, "PicksLeft", Palette::Quiet, "rounded");
  Top(left, 0, 220, 44);
  FillParent(Label(w, left, "Text", "0 Picks left", 18, Palette::Text, TextAlign::MiddleCenter, true));
  Top(MakeButton(w, buttons, "Double", "+3 PICKS (WATCH AD)", 16, Palette::Offer), 0, 260, 52);
  auto* cont = Group(w, buttons, "Continue");
  Top(cont, 0, 220, 52);
  FillParent(MainAction::Mark(MakeButton(w, cont, "Button", "CONTINUE", 22, Palette::Accent), MainAction::Continue));
  auto* noThanks = Group(w, buttons, "NoThanks");
  Top(noThanks, 60, 200, 40);
  FillParent(
      MainAction::Mark(MakeButton(w, noThanks, "Button", "No, thanks", 16, Palette::Clear), MainAction::NoThanks));

  auto* screen = room->AddComponent<Canvases::CanvasPicks>();
  Engine::Weak<Canvases::CanvasPicks> weak(screen);
  auto close = [weak] {
    if (auto* s = weak.get()) s->Deactivate(Timing::ChestRoomClose);
  };
  Bind(screen->OnContinueButtonClicked, room, close);
  Bind(screen->OnNoThanksButtonClicked, room, close);
  return room;
}

ScreenObjects BuildScreens(World& w, const std::vector<StoreCardData>& cards) {
  ScreenObjects s;
  s.canvas = BuildCanvas(w);
  s.store = BuildStoreScreen(w, cards);
  s.chestRoom = BuildChestRoom(w);
  // Needs both the canvas and the store, so it comes after they are built.
  BindStoreToMenu(s.canvas, s.store);
  // A purchase bursts from the plane it bought.
  auto* preview = s.store->Find("3DItem");
  // A store without this element still works; its purchases just have no burst.
  if (preview) {
    Engine::Weak<Burst> burst(Burst::Add(w, preview, 28, {0.45f, 0.95f, 1.0f, 1}, "gem", 14, 160));
    // This hides the parameter of the same name: from here on, cards means the store's card
    // components, not the card data.
    std::vector<Canvases::StoreItem*> cards;
    s.store->GetComponentsInChildren<Canvases::StoreItem>(cards, true);
    // All cards share one burst, so a purchase made while it is still playing restarts it from the
    // centre.
    for (auto* card : cards)
      Bind(card->OnBought, s.store, [burst] {
        if (auto* b = burst.get()) b->Play();
      });
  }
  return s;
}

}  // namespace Korvanta::Content
