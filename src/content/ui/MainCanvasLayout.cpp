#include <algorithm>
#include <cmath>

#include "content/ui/Bindings.h"
#include "content/ui/Burst.h"
#include "content/ui/MainActions.h"
#include "content/ui/ScreenLayouts.h"
#include "content/ui/SettingsGroup.h"
#include "content/ui/Widgets.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Element.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "run/GameTags.h"
#include "run/RollHint.h"
#include "screens/Canvas.h"
#include "screens/Game.h"
#include "screens/GameOver.h"
#include "screens/LevelComplete.h"
#include "screens/MainMenu.h"
#include "screens/TopPanel.h"

namespace Korvanta::Content {

using Engine::GameObject;
using Engine::World;
using Engine::Ui::TextAlign;
using namespace Layout;

namespace {

// "ProgressBar"/"BarBg" with "Fill" (empty), "lvlCurrent" and "lvlNext".
void ProgressBar(World& w, GameObject* parent, float y) {
  auto* bar = Group(w, parent, "ProgressBar");
  Top(bar, y, 300, 36);
  auto* bg = Panel(w, bar, "BarBg", Palette::BarBack, "rounded");
  FillParent(bg);
  FillParent(Fill(w, bg, "Fill", Palette::Accent, false, 0), 40, 10, 40, 10);
  TopLeft(Label(w, bg, "lvlCurrent", "1", 18, Palette::Text, TextAlign::MiddleCenter, true), 0, 0, 38, 36);
  TopRight(Label(w, bg, "lvlNext", "2", 18, Palette::Text, TextAlign::MiddleCenter, true), 0, 0, 38, 36);
}

// A text drawn over the scene itself gets a dark rim, so that it reads on the palest theme.
GameObject* Rimmed(GameObject* label) {
  if (auto* t = label->GetComponent<Engine::Ui::Text>()) t->outline = Palette::TextRim;
  return label;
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

  panel->AddComponent<Canvases::TopPanel>()->gemsBoostSpeed = Timing::GemsBoostSpeed;
  return panel;
}

void SetCaption(GameObject* button, const std::string& text) {
  if (auto* t = button ? button->Find("Text") : nullptr)
    if (auto* label = t->GetComponent<Engine::Ui::Text>()) label->text = text;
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
  // The daily flight: its button under the hint, and on the day's screen the day's figures
  // between the date and PLAY.
  auto* daily = Group(w, menu, "Daily");
  Middle(daily, 150, 160, 52);
  FillParent(MakeButton(w, daily, "ButtonDaily", "DAILY", 20, Palette::Quiet));
  auto* dailyInfo = Group(w, menu, "DailyInfo");
  Top(dailyInfo, 184, 320, 64);
  Top(Label(w, dailyInfo, "Best", "BEST TODAY -", 24, Palette::Text, TextAlign::MiddleCenter, true), 0, 320, 32);
  Top(Label(w, dailyInfo, "Score", "", 18, Palette::SoftText), 34, 320, 28);
  dailyInfo->SetActive(false);

  auto* store = Group(w, menu, "Store");
  BottomLeft(store, 16, 48, 150, 56);
  TopLeft(MakeButton(w, store, "ButtonStore", "STORE", 20, Palette::Quiet), 0, 0, 124, 56);
  auto* badge = Panel(w, store, "LockIcon", Palette::Alert, "circle");
  TopLeft(badge, 126, 0, 24, 24);
  FillParent(Label(w, badge, "Text", "!", 14, Palette::Text, TextAlign::MiddleCenter, true));

  auto* settings = Group(w, menu, "Settings");
  FillParent(settings);
  auto* settingsButton = MakeButton(w, settings, "ButtonSettings", "SETTINGS", 16, Palette::Quiet);
  BottomRight(settingsButton, 16, 48, 120, 56);
  // A popup above the settings button; it grows upwards as rows are added.
  auto* open = Panel(w, settings, "SettingsOpen", Palette::Panel, "rounded", true);
  BottomRight(open, 16, 112, 180, 344);
  auto* music = MakeButton(w, open, "Music", "MUSIC ON", 16, Palette::Quiet);
  TopLeft(music, 8, 8, 164, 48);
  auto* audio = MakeButton(w, open, "Audio", "SOUND ON", 16, Palette::Quiet);
  TopLeft(audio, 8, 64, 164, 48);
  TopLeft(MakeButton(w, open, "NoAds", "NO ADS", 16, Palette::Quiet), 8, 120, 164, 48);
  // Drag sensitivity: a step down, the value, a step up.
  auto* drag = Group(w, open, "Drag");
  TopLeft(drag, 8, 176, 164, 48);
  TopLeft(MakeButton(w, drag, "Less", "-", 24, Palette::Quiet), 0, 0, 44, 48);
  TopRight(MakeButton(w, drag, "More", "+", 24, Palette::Quiet), 0, 0, 44, 48);
  TopLeft(Label(w, drag, "Caption", "DRAG", 12, Palette::SoftText), 48, 2, 68, 16);
  TopLeft(Label(w, drag, "Value", "100%", 18, Palette::Text, TextAlign::MiddleCenter, true), 48, 18, 68, 28);
  TopLeft(MakeButton(w, open, "Shake", "SHAKE: FULL", 16, Palette::Quiet), 8, 232, 164, 48);
  TopLeft(MakeButton(w, open, "Ghost", "GHOST: ON", 16, Palette::Quiet), 8, 288, 164, 48);
  open->SetActive(false);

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
  Bind(screen->OnSettingsOpened, menu, [openWeak] {
    if (auto* o = openWeak.get()) o->SetActive(true);
  });
  Bind(screen->OnSettingsClosed, menu, [openWeak] {
    if (auto* o = openWeak.get()) o->SetActive(false);
  });
  Bind(screen->MusicOn, menu, [musicWeak] { SetCaption(musicWeak.get(), "MUSIC ON"); });
  Bind(screen->MusicOff, menu, [musicWeak] { SetCaption(musicWeak.get(), "MUSIC OFF"); });
  Bind(screen->AudioOn, menu, [audioWeak] { SetCaption(audioWeak.get(), "SOUND ON"); });
  Bind(screen->AudioOff, menu, [audioWeak] { SetCaption(audioWeak.get(), "SOUND OFF"); });
  return menu;
}

// "FinalScores" with "Score" (a text), "NewBest" and "Gems"/"Text"; the game-over screen adds a
// sun backdrop first, so it is drawn behind the numbers.
GameObject* FinalScores(World& w, GameObject* screen, bool withSun) {
  auto* scores = Group(w, screen, "FinalScores");
  Top(scores, 124, 320, 200);
  if (withSun) Top(Panel(w, scores, "bgSun", {1, 0.85f, 0.4f, 0.22f}, "circle"), 0, 200, 200);
  Top(Label(w, scores, "Score", "0", 56, Palette::Text, TextAlign::MiddleCenter, true), 16, 240, 64);
  Top(Badge(w, scores, "NewBest", "NEW BEST!", Palette::Gold), 84, 140, 28);
  auto* gems = Group(w, scores, "Gems");
  Top(gems, 124, 160, 44);
  TopLeft(Panel(w, gems, "Icon", Palette::Gem, "gem"), 0, 6, 32, 32);
  TopLeft(Label(w, gems, "Text", "0", 28, Palette::Text, TextAlign::MiddleLeft, true), 40, 0, 120, 44);
  return scores;
}

// "CtaButton" with its ring "Timer"/"Fill" (full) and caption.
GameObject* CtaButton(World& w, GameObject* screen, float y, const std::string& caption) {
  auto* cta = Panel(w, screen, "CtaButton", Palette::Offer, "rounded", true);
  cta->AddComponent<Engine::Ui::Button>();
  Top(cta, y, 260, 64);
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
  Top(Label(w, go, "Title", title, titleSize, titleColor, TextAlign::MiddleCenter, true), 72, 320, 48);
  FinalScores(w, go, withSun);
  ProgressBar(w, go, 336);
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
  Top(revive, 384, 200, 144);
  Top(Label(w, revive, "Label", "Second chance?", 18, Palette::SoftText), 0, 200, 24);
  auto* ring = Panel(w, revive, "Panel", {0, 0, 0, 0.35f}, "circle");
  Top(ring, 28, 112, 112);
  FillParent(Fill(w, ring, "fill", Palette::Offer, true, 1));
  auto* reviveButton = Panel(w, revive, "ButtonRevive", Palette::Offer, "circle", true);
  reviveButton->AddComponent<Engine::Ui::Button>();
  Top(reviveButton, 44, 80, 80);
  FillParent(Label(w, reviveButton, "Text", "REVIVE", 14, Palette::Text, TextAlign::MiddleCenter, true));

  CtaButton(w, go, 400, "DOUBLE GEMS");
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
  Top(levelUp, 300, 240, 32);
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
  CtaButton(w, go, 400, "DOUBLE GEMS");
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
    pose(go, alpha, 1.0f + 0.25f * std::max(0.0f, 1.0f - t / 0.2f));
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
  BuildMainMenu(world, canvas);
  BuildGameOver(world, canvas);
  BuildLevelComplete(world, canvas);
  BuildTopPanel(world, canvas);
  BuildNearMiss(world, canvas, hud);
  CanvasAnimations(canvas);
  canvas->AddComponent<Canvases::Canvas>();
  return canvas;
}

}  // namespace Korvanta::Content
