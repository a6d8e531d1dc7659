#include <algorithm>
#include <cmath>

#include "content/ui/Bindings.h"
#include "content/ui/Burst.h"
#include "content/ui/Feedback.h"
#include "content/ui/MainActions.h"
#include "content/ui/ScreenLayouts.h"
#include "content/ui/SettingsGroup.h"
#include "content/ui/Widgets.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Element.h"
#include "engine/ui/Image.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include "progress/EconomyManager.h"
#include "run/GameTags.h"
#include "run/RollHint.h"
#include "screens/BoardPanel.h"
#include "screens/Canvas.h"
#include "screens/Game.h"
#include "screens/GameOver.h"
#include "screens/LevelComplete.h"
#include "screens/MainMenu.h"
#include "screens/NameEntry.h"
#include "screens/TopPanel.h"
#include "stored/StoredKeys.h"

namespace Korvanta::Content {

using Engine::GameObject;
using Engine::World;
using Engine::Ui::TextAlign;
using namespace Layout;

namespace {

// A text drawn over the scene itself gets a dark rim, so that it reads on the palest theme.
GameObject* Rimmed(GameObject* label) {
  if (auto* t = label->GetComponent<Engine::Ui::Text>()) t->outline = Palette::TextRim;
  return label;
}

// "ProgressBar"/"BarBg" with "Fill" (empty), "lvlCurrent" and "lvlNext".
GameObject* ProgressBar(World& w, GameObject* parent, float y) {
  auto* bar = Group(w, parent, "ProgressBar");
  Top(bar, y, 300, 36);
  auto* bg = Panel(w, bar, "BarBg", Palette::BarBack, "rounded");
  FillParent(bg);
  auto* fill = Fill(w, bg, "Fill", Palette::Accent, false, 0);
  FillParent(fill, 40, 10, 40, 10);
  // The level now in a gold disc, the next in a pale one, and how far along in the middle.
  TopLeft(Panel(w, bg, "CurrentDisc", Palette::Gold, "circle"), 3, 3, 30, 30);
  TopRight(Panel(w, bg, "NextDisc", Palette::Quiet, "circle"), 3, 3, 30, 30);
  TopLeft(Label(w, bg, "lvlCurrent", "1", 18, Palette::Backdrop, TextAlign::MiddleCenter, true), 0, 0, 36, 36);
  TopRight(Label(w, bg, "lvlNext", "2", 18, Palette::Text, TextAlign::MiddleCenter, true), 0, 0, 36, 36);
  auto* percent = Rimmed(Label(w, bg, "Percent", "0%", 14, Palette::Text, TextAlign::MiddleCenter, true));
  Top(percent, 8, 80, 20);
  percent->AddComponent<FillPercent>()->fill = fill->GetComponent<Engine::Ui::Image>();
  return bar;
}

// A small badge image with a caption child "Text".
GameObject* Badge(World& w, GameObject* parent, const std::string& name, const std::string& text, Engine::Color c) {
  auto* badge = Panel(w, parent, name, c, "rounded");
  FillParent(Label(w, badge, "Text", text, 14, Palette::Backdrop, TextAlign::MiddleCenter, true));
  return badge;
}

Canvases::Game* BuildHud(World& w, GameObject* canvas) {
  auto* hud = Group(w, canvas, "Game");
  FillParent(hud);
  auto* score = Group(w, hud, "Score");
  Top(score, 64, 240, 72);
  FillParent(Rimmed(Label(w, score, "Text", "0", 56, Palette::Text, TextAlign::MiddleCenter, true)));
  ProgressBar(w, hud, 140);
  // The daily flight's ghost: how the try stands against the best of the day, in the place of the
  // level's bar (a daily point counts for no level). Shown only while a ghost flies.
  auto* ghost = Rimmed(Label(w, hud, "Ghost", "", 16, Palette::SoftText, TextAlign::MiddleCenter));
  Top(ghost, 147, 300, 22);
  ghost->SetActive(false);
  // Until the player's first drag ever: the words and a finger sliding sideways, under the score.
  // The plane flies below the middle of the screen at every size, so this never covers it.
  auto* hint = Group(w, hud, "RollHint");
  Top(hint, 184, 300, 90);                                                // under the level bar that the demo shows
  hint->AddComponent<Engine::Ui::CanvasGroup>()->blocksRaycasts = false;  // the drag goes to the touch zone
  auto* finger = Panel(w, hint, "Finger", {1, 1, 1, 0.92f}, "finger");
  Top(finger, 36, 52, 52);
  auto* label =
      Rimmed(Label(w, hint, "Text", "Drag sideways to roll", 20, Palette::Text, TextAlign::MiddleCenter, true));
  Top(label, 0, 300, 32);
  auto* rollHint = hint->AddComponent<RollHint>();
  rollHint->finger = finger;
  // The moment the run passes the best it set out to beat.
  auto* newBest = Badge(w, hud, "NewBest", "NEW BEST!", Palette::Gold);
  Top(newBest, 142, 150, 32);
  newBest->AddComponent<Engine::Ui::CanvasGroup>()->blocksRaycasts = false;
  auto* cheer = hud->AddComponent<NewBestCheer>();
  cheer->badge = newBest;
  cheer->burst = Burst::Add(w, newBest, 16, Palette::Gold, "star", 12, 110);
  newBest->SetActive(false);
  return hud->AddComponent<Canvases::Game>();
}

GameObject* BuildTopPanel(World& w, GameObject* canvas) {
  auto* panel = Group(w, canvas, "TopPanel");
  Engine::Ui::Rt(panel)->Anchors({0, 0}, {1, 0}).Pivot({0.5f, 0}).Position({0, 0}).Size({0, 56});
  FillParent(Panel(w, panel, "Bg", Palette::Strip));

  auto* best = Group(w, panel, "Highscore");
  TopLeft(best, 12, 8, 150, 40);
  TopLeft(Panel(w, best, "Icon", Palette::Gold, "trophy"), 0, 6, 28, 28);
  TopLeft(Label(w, best, "Label", "BEST", 12, Palette::SoftText, TextAlign::MiddleLeft), 36, 0, 114, 14);
  TopLeft(Label(w, best, "Text", "0", 22, Palette::Text, TextAlign::MiddleLeft, true), 36, 14, 114, 26);

  auto* gems = Group(w, panel, "Gems");
  TopRight(gems, 12, 8, 150, 40);
  TopRight(Panel(w, gems, "Icon", Palette::Gem, "gem"), 0, 6, 28, 28);
  TopRight(Label(w, gems, "Label", "GEMS", 12, Palette::SoftText, TextAlign::MiddleRight), 36, 0, 114, 14);
  TopRight(Label(w, gems, "Text", "0", 22, Palette::Text, TextAlign::MiddleRight, true), 36, 14, 114, 26);
  for (auto* group : {best, gems}) {
    auto* fit = group->AddComponent<CaptionFit>();
    fit->caption = group->Find("Label");
    fit->number = group->Find("Text");
  }

  panel->AddComponent<Canvases::TopPanel>()->gemsBoostSpeed = Timing::GemsBoostSpeed;
  return panel;
}

// The result screens' parts sit around the middle of the screen, so a tall phone gets even room
// above and below them rather than an empty lower third. `top` is where the part's top edge
// lies on the 640-point reference screen.
void Around(GameObject* go, float top, float width, float height) {
  Middle(go, top + height / 2 - Engine::Ui::Screen::kReferenceHeight / 2, width, height);
}

// One line of the day's board: a pressable row with its rank, name and score, and the ghost's
// mark while the next try races it.
GameObject* BoardRow(World& w, GameObject* parent, const std::string& name) {
  auto* row = Panel(w, parent, name, {0.16f, 0.20f, 0.36f, 1}, "rounded", true);
  row->AddComponent<Engine::Ui::Button>();
  TopLeft(Label(w, row, "Rank", "", 16, Palette::Text, TextAlign::MiddleRight, true), 4, 0, 40, 30);
  TopLeft(Label(w, row, "Name", "", 16, Palette::Text, TextAlign::MiddleLeft), 54, 0, 164, 30);
  TopRight(Label(w, row, "Score", "", 16, Palette::Text, TextAlign::MiddleRight, true), 8, 0, 62, 30);
  auto* ghost = Panel(w, row, "Ghost", Palette::Ink, "plane");
  TopRight(ghost, 72, 6, 18, 18);
  ghost->SetActive(false);
  return row;
}

// The day's board over the day's screen, from under the top panel to above the settings button:
// its title and date, ten rows, the player's own rank when outside them, a line on the ghost.
GameObject* BuildBoardPanel(World& w, GameObject* menu) {
  auto* open = Panel(w, menu, "BoardOpen", Palette::Popup, "rounded", true);
  // As tall as the screen allows between the top panel and the bottom buttons (464 points on the
  // reference screen), so that no part of the day's screen peeks out under it on a tall phone;
  // the list hangs from the top, the own rank and the line on the ghost stand at the bottom.
  Engine::Ui::Rt(open)->Anchors({0.5f, 0}, {0.5f, 1}).Pivot({0.5f, 0.5f}).Position({0, -24}).Size({328, -176});
  TopLeft(Label(w, open, "Title", "BOARD", 14, Palette::SoftText, TextAlign::MiddleLeft, true), 12, 8, 80, 24);
  TopLeft(Label(w, open, "Date", "", 14, Palette::SoftText, TextAlign::MiddleLeft), 92, 8, 150, 24);
  auto* close = MakeButton(w, open, "Close", "", 14, Palette::Quiet);
  TopRight(close, 6, 4, 36, 32);
  FillParent(Panel(w, close, "Icon", Palette::Text, "cross"), 9, 7, 9, 7);
  auto* status = Label(w, open, "Status", "Loading\u2026", 16, Palette::SoftText);
  Top(status, 120, 304, 40);
  auto* rows = Group(w, open, "Rows");
  Top(rows, 40, 312, 320);
  for (int i = 0; i < Canvases::BoardPanel::kRows; ++i)
    TopLeft(BoardRow(w, rows, "Row" + std::to_string(i + 1)), 0, static_cast<float>(i) * 32, 312, 30);
  Bottom(Label(w, open, "OwnCaption", "YOUR RANK", 12, Palette::SoftText, TextAlign::MiddleLeft, true), 78, 312, 20);
  Bottom(BoardRow(w, open, "Own"), 46, 312, 30);
  Bottom(Label(w, open, "Note", "", 14, Palette::SoftText), 10, 304, 28);
  open->AddComponent<Canvases::BoardPanel>();
  open->SetActive(false);
  return open;
}

// The name asked the first time the board opens: over everything, with a text field that takes
// only what the board accepts, so a refused character never gets into it.
GameObject* BuildNameEntry(World& w, GameObject* menu) {
  auto* popup = Panel(w, menu, "BoardName", {0.02f, 0.03f, 0.08f, 0.6f}, "", true);
  FillParent(popup);
  auto* panel = Panel(w, popup, "Panel", Palette::Popup, "rounded", true);
  Top(panel, 112, 312, 240);
  Top(Label(w, panel, "Title", "YOUR NAME ON THE BOARD", 16, Palette::Text, TextAlign::MiddleCenter, true), 14, 288,
      24);
  Top(Label(w, panel, "Hint", "Letters, digits, spaces, - and _", 13, Palette::SoftText), 40, 288, 20);
  auto* box = Panel(w, panel, "Field", {0.03f, 0.04f, 0.10f, 1}, "rounded", true);
  Top(box, 70, 272, 48);
  auto* value = Label(w, box, "Text", "", 20, Palette::Text, TextAlign::MiddleLeft, true);
  FillParent(value, 14, 0, 14, 0);
  auto* placeholder =
      Label(w, box, "Placeholder", "Your name", 20, {0.78f, 0.82f, 0.95f, 0.45f}, TextAlign::MiddleLeft);
  FillParent(placeholder, 14, 0, 14, 0);
  auto* caret = Panel(w, box, "Caret", Palette::Gold);
  TopLeft(caret, 14, 11, 2, 26);
  caret->SetActive(false);
  auto* field = box->AddComponent<Engine::Ui::TextField>();
  field->maxLength = 16;
  field->allowed = [](char32_t c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ' || c == '-' ||
           c == '_';
  };
  Top(Label(w, panel, "Error", "", 14, {1.0f, 0.55f, 0.55f, 1}), 122, 288, 44);
  BottomLeft(MakeButton(w, panel, "Cancel", "CANCEL", 18, Palette::Quiet), 16, 16, 132, 52);
  BottomRight(MainAction::Mark(MakeButton(w, panel, "Ok", "OK", 22, Palette::Accent), MainAction::Continue), 16, 16,
              132, 52);
  popup->AddComponent<Canvases::NameEntry>();
  popup->SetActive(false);
  return popup;
}

GameObject* BuildMainMenu(World& w, GameObject* canvas) {
  auto* menu = Group(w, canvas, "MainMenu");
  FillParent(menu);
  Top(Label(w, menu, "Title", "KORVANTA", 44, Palette::Text, TextAlign::MiddleCenter, true), 84, 320, 56);
  Top(Label(w, menu, "Level", "Level 1", 22, Palette::SoftText), 144, 240, 32);

  auto* start = Group(w, menu, "Start");
  Middle(start, 40, 200, 64);
  FillParent(MainAction::Mark(MakeButton(w, start, "ButtonStart", "PLAY", 28, Palette::Accent), MainAction::Start));
  Middle(Label(w, menu, "Hint", "Drag sideways to roll", 14, Palette::SoftText), 96, 300, 24);
  // The bottom row: STORE (BOARD on the day's screen), DAILY (BACK), SETTINGS. The row keeps the
  // space under the hint free, where the plane in use sways over the terrain: the menu is where a
  // player sees the plane just bought.
  auto* daily = Group(w, menu, "Daily");
  Bottom(daily, 48, 104, 56);
  FillParent(MakeButton(w, daily, "ButtonDaily", "DAILY", 20, Palette::Quiet));
  // On the day's screen the day's figures stand between the date and PLAY.
  auto* dailyInfo = Group(w, menu, "DailyInfo");
  Top(dailyInfo, 184, 320, 64);
  Top(Label(w, dailyInfo, "Best", "BEST TODAY -", 24, Palette::Text, TextAlign::MiddleCenter, true), 0, 320, 32);
  Top(Label(w, dailyInfo, "Score", "", 18, Palette::SoftText), 34, 320, 28);
  // The try of someone else's that the next PLAY races, chosen on the board.
  auto* rival = Label(w, dailyInfo, "Ghost", "", 16, Palette::Gold);
  Top(rival, 66, 320, 24);
  rival->SetActive(false);
  dailyInfo->SetActive(false);

  auto* store = Group(w, menu, "Store");
  BottomLeft(store, 16, 48, 104, 56);
  TopLeft(MakeButton(w, store, "ButtonStore", "STORE", 20, Palette::Quiet), 0, 0, 104, 56);
  // On the button's top right corner, clear of its word, as a badge sits on an app's icon.
  auto* badge = Panel(w, store, "LockIcon", Palette::Alert, "circle");
  TopLeft(badge, 86, -10, 24, 24);
  FillParent(Label(w, badge, "Text", "!", 14, Palette::Text, TextAlign::MiddleCenter, true));
  // The day's board, in the store's place (the day's screen has no store); only with a board set.
  auto* board = Group(w, menu, "Board");
  BottomLeft(board, 16, 48, 104, 56);
  FillParent(MakeButton(w, board, "ButtonBoard", "BOARD", 20, Palette::Quiet));
  board->SetActive(false);

  auto* settings = Group(w, menu, "Settings");
  FillParent(settings);
  auto* settingsButton = MakeButton(w, settings, "ButtonSettings", "SETTINGS", 16, Palette::Quiet);
  BottomRight(settingsButton, 16, 48, 104, 56);
  // A popup above the settings button; it grows upwards as rows are added. Each row names a
  // setting with its icon and shows its state; the cross closes it, as the settings button does.
  auto* open = Panel(w, settings, "SettingsOpen", Palette::Popup, "rounded", true);
  BottomRight(open, 16, 112, 200, 384);
  TopLeft(Label(w, open, "Title", "SETTINGS", 14, Palette::SoftText, TextAlign::MiddleLeft, true), 12, 8, 120, 24);
  auto* closeOpen = MakeButton(w, open, "Close", "", 14, Palette::Quiet);
  TopRight(closeOpen, 6, 4, 36, 32);
  FillParent(Panel(w, closeOpen, "Icon", Palette::Text, "cross"), 9, 7, 9, 7);
  auto* music = ToggleRow(w, open, "Music", "MUSIC", "music", "ON");
  TopLeft(music, 8, 44, 184, 48);
  auto* audio = ToggleRow(w, open, "Audio", "SOUND", "speaker", "ON");
  TopLeft(audio, 8, 100, 184, 48);
  TopLeft(ToggleRow(w, open, "NoAds", "ADS", "shield", "ON"), 8, 156, 184, 48);
  // Drag sensitivity: a step down, the value, a step up.
  auto* drag = Group(w, open, "Drag");
  TopLeft(drag, 8, 212, 184, 48);
  TopLeft(MakeButton(w, drag, "Less", "-", 24, Palette::Quiet), 0, 0, 48, 48);
  TopRight(MakeButton(w, drag, "More", "+", 24, Palette::Quiet), 0, 0, 48, 48);
  TopLeft(Label(w, drag, "Caption", "DRAG", 12, Palette::SoftText), 52, 2, 80, 16);
  TopLeft(Label(w, drag, "Value", "100%", 18, Palette::Text, TextAlign::MiddleCenter, true), 52, 18, 80, 28);
  TopLeft(ToggleRow(w, open, "Shake", "SHAKE", "gear", "FULL"), 8, 268, 184, 48);
  TopLeft(ToggleRow(w, open, "Ghost", "GHOST", "plane", "ON"), 8, 324, 184, 48);
  open->SetActive(false);
  BuildBoardPanel(w, menu);
  BuildNameEntry(w, menu);

  auto* screen = menu->AddComponent<Canvases::MainMenu>();
  // After the screen, so that the screen's own listeners on the buttons come first.
  settings->AddComponent<SettingsGroup>()->menu = screen;
  Engine::Weak<Canvases::MainMenu> weak(screen);
  Engine::Weak<GameObject> openWeak(open), musicWeak(music), audioWeak(audio);
  auto close = [weak] {
    if (auto* m = weak.get()) m->Deactivate(Timing::MenuClose);
  };
  Bind(screen->OnStoreClicked, menu, close);
  Bind(screen->OnStartClicked, menu, close);
  Bind(screen->OnSettingsOpened, menu, [openWeak, weak] {
    if (auto* o = openWeak.get()) o->SetActive(true);
    // One popup at a time: the board gives way to the settings.
    if (auto* m = weak.get(); m && m->boardPanel) m->boardPanel->Close();
  });
  Bind(screen->OnSettingsClosed, menu, [openWeak] {
    if (auto* o = openWeak.get()) o->SetActive(false);
  });
  Bind(screen->MusicOn, menu, [musicWeak] { SetToggleState(musicWeak.get(), "ON", true); });
  Bind(screen->MusicOff, menu, [musicWeak] { SetToggleState(musicWeak.get(), "OFF", false); });
  Bind(screen->AudioOn, menu, [audioWeak] { SetToggleState(audioWeak.get(), "ON", true); });
  Bind(screen->AudioOff, menu, [audioWeak] { SetToggleState(audioWeak.get(), "OFF", false); });
  // The cross is the settings button's own press, so the menu's settings state follows.
  Engine::Weak<GameObject> settingsButtonWeak(settingsButton);
  Bind(closeOpen->GetComponent<Engine::Ui::Button>()->onClick, menu, [settingsButtonWeak] {
    if (auto* b = settingsButtonWeak.get())
      if (auto* button = b->GetComponent<Engine::Ui::Button>()) button->onClick.Invoke();
  });
  Bind(screen->OnBoardClicked, menu, [weak, settingsButtonWeak] {
    auto* m = weak.get();
    if (!m || !m->settingsStatus) return;
    if (auto* b = settingsButtonWeak.get())
      if (auto* button = b->GetComponent<Engine::Ui::Button>()) button->onClick.Invoke();
  });
  return menu;
}

// "FinalScores" with "Score" (a text), "NewBest" and "Gems"/"Text"; the game-over screen adds a
// disc first, so it is drawn behind the score, which sits in its middle with the badge under it.
GameObject* FinalScores(World& w, GameObject* screen, bool withSun) {
  auto* scores = Group(w, screen, "FinalScores");
  Around(scores, 112, 320, 206);
  if (withSun) {
    auto* disc = Panel(w, scores, "bgSun", Palette::Disc, "circle");
    Top(disc, 0, 160, 160);
    disc->AddComponent<ThemeTint>();
  }
  Top(Label(w, scores, "Score", "0", 56, Palette::Text, TextAlign::MiddleCenter, true), 44, 240, 64);
  auto* badge = Badge(w, scores, "NewBest", "NEW BEST!", Palette::Gold);
  Top(badge, 112, 120, 26);
  // Celebrated as it shows: a burst of gold from the badge.
  auto* cheer = Burst::Add(w, badge, 18, Palette::Gold, "star", 12, 120);
  badge->AddComponent<PlayOnShow>()->burst = cheer;
  auto* gems = Group(w, scores, "Gems");
  Top(gems, 166, 160, 40);
  auto* gemIcon = Panel(w, gems, "Icon", Palette::Gem, "gem");
  TopLeft(gemIcon, 0, 4, 32, 32);
  auto* gemCount = Label(w, gems, "Text", "0", 28, Palette::Text, TextAlign::MiddleLeft, true);
  TopLeft(gemCount, 40, 0, 120, 40);
  auto* pair = gems->AddComponent<PairCentre>();
  pair->icon = Engine::Weak<GameObject>(gemIcon);
  pair->number = Engine::Weak<GameObject>(gemCount);
  return scores;
}

// "CtaButton" with its ring "Timer"/"Fill" (full) and caption.
GameObject* CtaButton(World& w, GameObject* screen, float y, const std::string& caption) {
  auto* cta = Panel(w, screen, "CtaButton", Palette::Offer, "rounded", true);
  cta->AddComponent<Engine::Ui::Button>();
  Around(cta, y, 260, 64);
  auto* timer = Panel(w, cta, "Timer", {0, 0, 0, 0.25f}, "circle");
  TopLeft(timer, 8, 8, 48, 48);
  FillParent(Fill(w, timer, "Fill", Palette::Ring, true, 1));
  TopLeft(Label(w, cta, "Text", caption, 18, Palette::Text, TextAlign::MiddleCenter, true), 64, 0, 188, 64);
  return cta;
}

// The start of a result screen: its backdrop, title, final scores and level bar.
GameObject* ResultLayout(World& w, GameObject* canvas, const std::string& name, const std::string& title,
                         float titleSize, Engine::Color titleColor, bool withSun) {
  auto* go = Group(w, canvas, name);
  FillParent(go);
  FillParent(Panel(w, go, "Background", Palette::Backdrop, "", true));
  Around(Label(w, go, "Title", title, titleSize, titleColor, TextAlign::MiddleCenter, true), 64, 320, 44);
  FinalScores(w, go, withSun);
  Around(ProgressBar(w, go, 354), 354, 300, 36);
  return go;
}

// "NoThanks"/"Button" and "Continue" with its button, in the same place: one shows at a time.
void ResultButtons(World& w, GameObject* screen, const std::string& continueName) {
  auto* noThanks = Group(w, screen, "NoThanks");
  Bottom(noThanks, 40, 200, 44);
  FillParent(
      MainAction::Mark(MakeButton(w, noThanks, "Button", "No, thanks", 18, Palette::Clear), MainAction::NoThanks));
  auto* cont = Group(w, screen, "Continue");
  Bottom(cont, 40, 220, 56);
  FillParent(
      MainAction::Mark(MakeButton(w, cont, continueName, "CONTINUE", 22, Palette::Accent), MainAction::Continue));
}

void SetInteractable(const Engine::Weak<Engine::Ui::CanvasGroup>& lock, bool interactable) {
  if (auto* l = lock.get()) l->interactable = interactable;
}

// The screen's component behind a canvas group `lock`: the last press closes the group to
// presses, so that nothing more can be pressed while the screen closes or counts the gems over
// and the run's gems are banked once; it opens again once the screen has closed.
template <class Screen>
Screen* AddLockedScreen(GameObject* go, Engine::Weak<Engine::Ui::CanvasGroup>& lock) {
  lock = go->AddComponent<Engine::Ui::CanvasGroup>();
  auto* screen = go->AddComponent<Screen>();
  Bind(screen->OnDeactivated, go, [lock] { SetInteractable(lock, true); });
  return screen;
}

GameObject* BuildGameOver(World& w, GameObject* canvas) {
  auto* go = ResultLayout(w, canvas, "GameOver", "Game Over", 36, Palette::Text, true);

  auto* revive = Group(w, go, "Revive");
  Around(revive, 398, 200, 144);
  Top(Label(w, revive, "Label", "Second chance?", 18, Palette::SoftText), 0, 200, 24);
  auto* ring = Panel(w, revive, "Panel", {0, 0, 0, 0.35f}, "circle");
  Top(ring, 28, 112, 112);
  FillParent(Fill(w, ring, "fill", Palette::Offer, true, 1));
  auto* reviveButton = Panel(w, revive, "ButtonRevive", Palette::Offer, "circle", true);
  reviveButton->AddComponent<Engine::Ui::Button>();
  Top(reviveButton, 44, 80, 80);
  FillParent(Label(w, reviveButton, "Text", "REVIVE", 14, Palette::Text, TextAlign::MiddleCenter, true));

  CtaButton(w, go, 404, "DOUBLE GEMS");
  ResultButtons(w, go, "ButtonContinue");
  // Over everything while the gems are counted over: a tap anywhere finishes the count.
  auto* skip = Panel(w, go, "SkipCount", Palette::Clear, "", true);
  FillParent(skip);
  skip->AddComponent<Engine::Ui::Button>();
  MainAction::Mark(skip, MainAction::SkipCount);
  Bottom(Label(w, skip, "Text", "Tap to skip", 16, Palette::SoftText), 104, 220, 28);  // above the buttons
  skip->SetActive(false);

  Engine::Weak<Engine::Ui::CanvasGroup> lock;
  auto* screen = AddLockedScreen<Canvases::GameOver>(go, lock);
  Engine::Weak<Canvases::GameOver> weak(screen);
  Engine::Weak<GameObject> skipWeak(skip);
  auto showSkip = [skipWeak](bool shown) {
    if (auto* k = skipWeak.get()) k->SetActive(shown);
  };
  Bind(skip->GetComponent<Engine::Ui::Button>()->onClick, skip, [weak] {
    if (auto* s = weak.get()) s->FinishGivingGems();
  });
  Bind(screen->OnGivingGems, go, [showSkip](int) { showSkip(true); });
  // A level-up: the full bar bursts and says so.
  auto* levelUp = Rimmed(Label(w, go, "LevelUp", "LEVEL UP!", 24, Palette::Gold, TextAlign::MiddleCenter, true));
  Around(levelUp, 320, 240, 30);
  levelUp->SetActive(false);
  auto* levelBurst = Burst::Add(w, go->Find("ProgressBar"), 28, Palette::Gold, "star", 16, 170);
  levelBurst->duration = 1.4f;
  Engine::Weak<GameObject> levelUpWeak(levelUp);
  Engine::Weak<Burst> levelBurstWeak(levelBurst);
  Bind(screen->OnProgressFull, go, [levelUpWeak, levelBurstWeak] {
    if (auto* l = levelUpWeak.get()) l->SetActive(true);
    if (auto* b = levelBurstWeak.get()) b->Play();
  });
  // The last press closes the screen, or counts the gems over first and closes after that. A
  // player who taps on before the bar has filled still sees the level won: the bar fills at once,
  // bursts, and the screen stays a moment for it.
  auto closeAfter = [weak, lock](float delay) {
    SetInteractable(lock, false);
    auto* s = weak.get();
    if (!s) return;
    if (s->FinishProgress()) delay = std::max(delay, Timing::LevelUpShown);
    s->Deactivate(delay);
  };
  Bind(screen->OnNoThanksButtonClicked, go, [closeAfter] { closeAfter(Timing::ResultClose); });
  Bind(screen->OnContinueButtonClicked, go, [closeAfter] { closeAfter(Timing::ResultClose); });
  // While the gems are counted over the skip area covers every button, so none banks them again.
  Bind(screen->OnGiveGemsEnded, go, [closeAfter, showSkip] {
    showSkip(false);
    closeAfter(Timing::AfterGemsClose);
  });
  return go;
}

GameObject* BuildLevelComplete(World& w, GameObject* canvas) {
  auto* go = ResultLayout(w, canvas, "LevelComplete", "Level complete!", 32, Palette::Gold, false);
  CtaButton(w, go, 404, "DOUBLE GEMS");
  ResultButtons(w, go, "Button");

  Engine::Weak<Engine::Ui::CanvasGroup> lock;
  auto* screen = AddLockedScreen<Canvases::LevelComplete>(go, lock);
  Engine::Weak<Canvases::LevelComplete> weak(screen);
  // Either last press hands the gems over; the screen closes when that is done.
  auto giveGems = [weak, lock] {
    SetInteractable(lock, false);
    if (auto* s = weak.get()) s->GiveGems();
  };
  Bind(screen->OnNoThanksButtonClicked, go, giveGems);
  Bind(screen->OnContinueButtonClicked, go, giveGems);
  Bind(screen->OnGiveGemsEnded, go, [weak] {
    if (auto* s = weak.get()) s->Deactivate(Timing::ResultClose);
  });
  return go;
}

// The flash of a near miss: invisible until its clip plays, brief, and put out when the HUD
// closes, so that a near miss just before a crash never shows over the result screens.
void BuildNearMiss(World& w, GameObject* canvas, Canvases::Game* hud) {
  auto* flash = Group(w, canvas, "NearMiss");
  Middle(flash, -60, 260, 48);
  flash->SetTag(Korvanta::Tags::CanvasNearMiss);
  auto* group = flash->AddComponent<Engine::Ui::CanvasGroup>();
  group->alpha = 0;
  group->blocksRaycasts = false;
  // A soft gold flash behind the words; both jump less under the gentler shake setting.
  FillParent(Panel(w, flash, "Glow", {1.0f, 0.85f, 0.35f, 0.35f}, "circle"), -24, -26, -24, -26);
  FillParent(Rimmed(Label(w, flash, "Text", "NEAR MISS!", 30, Palette::Gold, TextAlign::MiddleCenter, true)));
  auto* anim = flash->AddComponent<Engine::Animator>();
  auto pose = [](GameObject& go, float alpha, float scale) {
    if (auto* g = go.GetComponent<Engine::Ui::CanvasGroup>()) g->alpha = alpha;
    go.transform().SetLocalScale({scale, scale, 1});
  };
  auto clip = std::make_shared<Engine::AnimationClip>();
  clip->name = "NearMiss";
  clip->length = 0.5f;
  clip->sample = [pose](GameObject& go, float t) {
    float alpha = t < 0.06f ? t / 0.06f : (t < 0.3f ? 1.0f : std::max(0.0f, (0.5f - t) / 0.2f));
    const float jump = StoredKeys::IsOn(go.world().settings(), StoredKeys::kReducedShake) ? 0.06f : 0.25f;
    pose(go, alpha, 1.0f + jump * std::max(0.0f, 1.0f - t / 0.2f));
  };
  anim->clips["NearMiss"] = clip;
  auto out = std::make_shared<Engine::AnimationClip>();
  out->name = "Out";
  out->sample = [pose](GameObject& go, float) { pose(go, 0, 1); };
  anim->clips["Out"] = out;
  Engine::Weak<Engine::Animator> weak(anim);
  Bind(hud->OnDeactivated, flash, [weak] {
    if (auto* a = weak.get()) a->SetTrigger("Out");
  });
}

// The top panel's gems are the balance over the menu, the run's gems from the start of a run to
// its gem summary, and the balance again from there (what the controller writes there): its
// caption says which. As the result screen hands the run's gems over, the balance counts up.
void BindGemsToTheRun(GameObject* menuObject, GameObject* gameOverObject, GameObject* topPanelObject) {
  auto* menu = menuObject->GetComponent<Canvases::MainMenu>();
  auto* screen = gameOverObject->GetComponent<Canvases::GameOver>();
  auto* panel = topPanelObject->GetComponent<Canvases::TopPanel>();
  GameObject* label = topPanelObject->Find("Gems/Label");
  if (!menu || !screen || !panel || !label) return;
  Engine::Weak<GameObject> labelWeak(label);
  Bind(menu->OnStartClicked, menuObject, [labelWeak] {
    if (auto* l = labelWeak.get()) l->GetComponent<Engine::Ui::Text>()->text = kRunGemsCaption;
  });
  // Rendered with the balance: at the start of a scene and at a run's gem summary.
  Bind(panel->OnRendered, topPanelObject, [labelWeak] {
    if (auto* l = labelWeak.get()) l->GetComponent<Engine::Ui::Text>()->text = kBalanceCaption;
  });
  auto* transfer = gameOverObject->AddComponent<GemTransfer>();
  transfer->topPanel = panel;
  transfer->balanceLabel = label;
  transfer->runGems = gameOverObject->Find("FinalScores/Gems");
  transfer->stepSeconds = screen->gemsCountDownSpeed;
  Engine::Weak<GemTransfer> weak(transfer);
  Bind(screen->OnGivingGems, gameOverObject, [weak](int gems) {
    auto* t = weak.get();
    auto* economy = t ? EconomyManager::instance(t->world()).get() : nullptr;
    if (t && economy) t->Begin(economy->GetTotalGems(), gems);
  });
  Bind(screen->OnGiveGemsEnded, gameOverObject, [weak] {
    if (auto* t = weak.get()) t->End();
  });
}

void CanvasAnimations(GameObject* canvas) {
  auto* anim = canvas->AddComponent<Engine::Animator>();
  auto pop = std::make_shared<Engine::AnimationClip>();
  pop->name = "ScorePop";
  pop->length = 0.25f;
  pop->sample = [](GameObject& root, float t) {
    if (auto* score = root.Find("Game/Score")) {
      float s = 1.0f + 0.2f * std::sin(3.14159265f * t / 0.25f);
      score->transform().SetLocalScale({s, s, 1});
    }
  };
  anim->clips["ScorePop"] = pop;
  // "GameStart" and "GameOver" need no motion of their own: the screens' bindings move them.
}

}  // namespace

GameObject* BuildCanvas(World& world) {
  Engine::Ui::EnsureEventSystem(world);
  auto* canvas = Engine::Ui::CreateCanvas(world, "Canvas", CanvasOrder::Main);
  auto* hud = BuildHud(world, canvas);
  auto* menu = BuildMainMenu(world, canvas);
  auto* gameOver = BuildGameOver(world, canvas);
  BuildLevelComplete(world, canvas);
  auto* topPanel = BuildTopPanel(world, canvas);
  BindGemsToTheRun(menu, gameOver, topPanel);
  BuildNearMiss(world, canvas, hud);
  CanvasAnimations(canvas);
  canvas->AddComponent<Canvases::Canvas>();
  return canvas;
}

}  // namespace Korvanta::Content
