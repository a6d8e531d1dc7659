#include <functional>

#include "ScreensFixture.h"
#include "engine/ui/Element.h"
#include "engine/ui/RectTransform.h"
#include "screens/BoardPanel.h"
#include "screens/NameEntry.h"
#include "screens/Pick.h"
#include "screens/StoreItem.h"

using namespace ScreensTest;
using Engine::GameObject;
using Engine::Ui::Rect;

TEST_F(ScreensFixture, EveryPartIsFoundWhereTheScreensLookForIt) {
  // Rendering runs every creation step; afterwards no part may be missing.
  canvas->mainMenu->Render({});
  canvas->game->Render({});
  canvas->topPanel->Render({});
  canvas->gameOver->Render({});
  canvas->levelComplete->Render({});
  store->Render({});
  chestRoom->Render(std::vector<int>(9, 1), 3, false);
  auto* go = canvas->gameOver;
  auto* lc = canvas->levelComplete;
  auto* hud = canvas->game;
  auto* menu = canvas->mainMenu;
  auto* top = canvas->topPanel;
  // Plain void pointers let fields of different types share one list; a failure names the index,
  // counted from 0 at scoreText of the HUD.
  const void* parts[] = {hud->scoreText,
                         hud->progressBar,
                         hud->progressLevelText,
                         hud->progressNextLevelText,
                         hud->progressFill,
                         top->highScoreText,
                         top->gemsText,
                         menu->levelTxt,
                         menu->notification,
                         go->title,
                         go->ctaButton,
                         go->ctaButtonFill,
                         go->scoreObject,
                         go->scoreText,
                         go->gemsObject,
                         go->gemsText,
                         go->progressBar,
                         go->progressLevelText,
                         go->progressNextLevelText,
                         go->progressFill,
                         go->continueButton,
                         go->reviveButton,
                         go->reviveButtonFill,
                         go->newBest,
                         go->noThanksButton,
                         go->bgSun,
                         lc->title,
                         lc->ctaButton,
                         lc->ctaButtonFill,
                         lc->scoreText,
                         lc->gemsText,
                         lc->progressBar,
                         lc->progressLevelText,
                         lc->progressNextLevelText,
                         lc->progressFill,
                         lc->continueButton,
                         lc->newBest,
                         lc->noThanksButton,
                         store->closeButton,
                         store->buyButton,
                         store->watchAdButton,
                         store->challengeButton,
                         store->placeholder3D,
                         chestRoom->picksLeftButton,
                         chestRoom->doubleButton,
                         chestRoom->continueButton,
                         chestRoom->noThanksButton,
                         chestRoom->bestPrizeText};
  for (size_t i = 0; i < std::size(parts); ++i) EXPECT_NE(parts[i], nullptr) << "part " << i;
  // Buttons found by path, kept by no field.
  for (const char* path :
       {"Canvas/MainMenu/Start/ButtonStart", "Canvas/MainMenu/Store/ButtonStore",
        "Canvas/MainMenu/Settings/ButtonSettings", "Canvas/MainMenu/Settings/SettingsOpen/Music",
        "Canvas/MainMenu/Settings/SettingsOpen/Audio", "Canvas/MainMenu/Settings/SettingsOpen/NoAds",
        "Canvas/GameOver/Revive/ButtonRevive", "Canvas/GameOver/CtaButton", "Canvas/LevelComplete/CtaButton",
        "ChestRoom/Panel/Buttons/Double", "ChestRoom/Panel/Buttons/Continue/Button",
        "ChestRoom/Panel/Buttons/NoThanks/Button", "Store/Buttons/BuyButton", "Store/Buttons/AdButton",
        "Store/Buttons/BuyButton/Text", "Store/Buttons/ChallengeButton/Text"}) {
    auto* part = At(path);
    ASSERT_NE(part, nullptr) << path;
    // Paths containing "/Text" are labels and need just exist; the other paths must carry a
    // Button, or a press would find nothing to act on.
    if (std::string(path).find("/Text") == std::string::npos) {
      EXPECT_NE(part->GetComponent<Engine::Ui::Button>(), nullptr) << path;
    }
  }
  ASSERT_EQ(store->GetItems().size(), 10u);
  for (auto* card : store->GetItems()) {
    EXPECT_NE(card->itemButton, nullptr);
    EXPECT_NE(card->image, nullptr);
    EXPECT_NE(card->imageUnavailable, nullptr);
    EXPECT_NE(card->lockIcon, nullptr);
  }
  ASSERT_EQ(chestRoom->GetPicks().size(), 9u);
  for (auto* pick : chestRoom->GetPicks()) {
    EXPECT_NE(pick->button, nullptr);
    EXPECT_NE(pick->opened, nullptr);
    EXPECT_NE(pick->prizeText, nullptr);
  }
}

TEST_F(ScreensFixture, RingsStartFullAndBarsEmpty) {
  struct Case {
    const char* path;
    float fill;
    Engine::Ui::FillMethod method;
  } cases[] = {
      {"Canvas/GameOver/Revive/Panel/fill", 1, Engine::Ui::FillMethod::Radial360},
      {"Canvas/GameOver/CtaButton/Timer/Fill", 1, Engine::Ui::FillMethod::Radial360},
      {"Canvas/LevelComplete/CtaButton/Timer/Fill", 1, Engine::Ui::FillMethod::Radial360},
      {"Canvas/GameOver/ProgressBar/BarBg/Fill", 0, Engine::Ui::FillMethod::Horizontal},
      {"Canvas/LevelComplete/ProgressBar/BarBg/Fill", 0, Engine::Ui::FillMethod::Horizontal},
      {"Canvas/Game/ProgressBar/BarBg/Fill", 0, Engine::Ui::FillMethod::Horizontal},
  };
  // Rings empty as time runs out and bars fill with progress, so a wrong start value would look
  // like a finished countdown or a full bar.
  for (const auto& c : cases) {
    auto* img = At(c.path)->GetComponent<Engine::Ui::Image>();
    EXPECT_FLOAT_EQ(img->fillAmount(), c.fill) << c.path;
    EXPECT_EQ(img->fillMethod, c.method) << c.path;
  }
}

namespace {

bool IsAncestor(const GameObject* a, const GameObject* b) {
  // Starts at the parent, so an object is not its own ancestor; a top-level object has no parent
  // and gives false.
  for (auto* p = b->parent(); p; p = p->parent())
    if (p == a) return true;
  return false;
}

// The card or chest an element belongs to: inside one, parts are stacked on purpose.
const GameObject* Widget(const GameObject* go) {
  // Starts at the object itself, so a card's own root counts as part of the card. Outside a card
  // or chest the result is null, which callers must not take for a match.
  for (; go; go = go->parent())
    if (go->GetComponent<Canvases::StoreItem>() || go->GetComponent<Canvases::Pick>()) return go;
  return nullptr;
}

// The store button and its badge: the badge sits on the button's corner on purpose (the test
// below checks that it stays clear of the word).
bool InStoreButton(const GameObject* go) {
  for (; go; go = go->parent())
    if (go->name() == "Store" && go->parent() && go->parent()->name() == "MainMenu") return true;
  return false;
}

// The popup an element belongs to (the settings, the day's board, the name for it), which opens
// over the menu; null for the menu itself.
const GameObject* InPopup(const GameObject* go) {
  for (; go; go = go->parent())
    if (go->name() == "SettingsOpen" || go->name() == "BoardOpen" || go->name() == "BoardName") return go;
  return nullptr;
}

}  // namespace

// Every state a player can see, checked on the smallest and a tall phone: texts readable and
// inside their boxes, nothing outside the screen, no two texts or buttons on top of each other.
TEST_F(ScreensFixture, NothingOverlapsAndEveryTextFitsOnSmallAndTallPhones) {
  using Korvanta::RenderOptions;
  auto hideAll = [&] {
    for (Canvases::ScreenBase* s :
         std::initializer_list<Canvases::ScreenBase*>{canvas->mainMenu, canvas->game, canvas->gameOver,
                                                      canvas->levelComplete, canvas->topPanel, store, chestRoom})
      s->gameObject()->SetActive(false);
    canvas->mainMenu->gameObject()->Find("Settings/SettingsOpen")->SetActive(false);
    canvas->mainMenu->gameObject()->Find("BoardOpen")->SetActive(false);
    canvas->mainMenu->gameObject()->Find("BoardName")->SetActive(false);
    canvas->game->gameObject()->Find("Ghost")->SetActive(false);
  };
  // The widest a day's board gets: sixteen wide letters a name, the largest ranks and scores.
  auto fullBoard = [] {
    Canvases::BoardView view;
    view.state = Canvases::BoardView::State::Ready;
    view.date = "2027-12-31";
    for (int i = 0; i < 10; ++i) view.top.push_back({i + 1, "WWWWWWWWWWWWWWWW", 88888 - i, i == 3, i == 5});
    view.own = Canvases::BoardLine{99999, "WWWWWWWWWWWWWWWW", 88888, true, false};
    view.note = "Next ghost: WWWWWWWWWWWWWWWW";
    return view;
  };
  const RenderOptions dailyMenu{{"dailyDate", "2027-12-31"},
                                {"dailyBest", "88888"},
                                {"dailyScore", "88888"},
                                {"board", "true"},
                                {"dailyGhost", "WWWWWWWWWWWWWWWW"}};
  auto summary = [] {
    return RenderOptions{{"Title", "Game Over"},  {"Score", "1234"},           {"Gems", "999"},
                         {"NewBest", "true"},     {"progressStart", "0.2"},    {"progressEnd", "0.6"},
                         {"progressLevel", "12"}, {"progressNextLevel", "13"}, {"ShouldGiveGems", "true"},
                         {"CtaButtonTime", "10"}};
  };
  struct State {
    const char* name;
    std::function<void()> show;
  } states[] = {
      {"menu",
       [&] {
         canvas->topPanel->Render({{"HighScore", "99999"}, {"Gems", "99999"}});
         canvas->mainMenu->Render({{"level", "999"}, {"showNotification", "true"}});
       }},
      {"menu settings",
       [&] {
         canvas->topPanel->Render({});
         canvas->mainMenu->Render({});
         canvas->mainMenu->gameObject()->Find("Settings/SettingsOpen")->SetActive(true);
       }},
      {"day's screen with a board",
       [&] {
         canvas->topPanel->Render({});
         canvas->mainMenu->Render(dailyMenu);
       }},
      {"day's board",
       [&] {
         canvas->topPanel->Render({});
         canvas->mainMenu->Render(dailyMenu);
         canvas->mainMenu->boardPanel->Render(fullBoard());
       }},
      {"day's board unreachable",
       [&] {
         canvas->topPanel->Render({});
         canvas->mainMenu->Render(dailyMenu);
         Canvases::BoardView view;
         view.state = Canvases::BoardView::State::Unreachable;
         view.date = "2027-12-31";
         view.error = "The board cannot be reached just now";
         canvas->mainMenu->boardPanel->Render(view);
       }},
      {"name for the board",
       [&] {
         canvas->topPanel->Render({});
         canvas->mainMenu->Render(dailyMenu);
         canvas->mainMenu->nameEntry->Open("WWWWWWWWWWWWWWWW");
         canvas->mainMenu->nameEntry->ShowRefusal("a name takes only letters, digits, spaces, - and _");
       }},
      {"run",
       [&] {
         canvas->topPanel->Render({});
         canvas->game->Render({{"Score", "9999"}, {"progressLevel", "99"}, {"progressNextLevel", "100"}});
       }},
      {"run racing a rival's ghost",
       [&] {
         canvas->topPanel->Render({});
         canvas->game->Render({{"Score", "9999"}});
         // A daily try shows no level bar; the line stands in its place.
         canvas->game->gameObject()->Find("ProgressBar")->SetActive(false);
         auto* gap = canvas->game->gameObject()->Find("Ghost");
         gap->SetActive(true);
         gap->GetComponent<Engine::Ui::Text>()->text = "99999 behind WWWWWWWWWWWWWWWW";
       }},
      {"revive",
       [&] {
         canvas->gameOver->Render({{"ReviveButtonTime", "10"}});
       }},
      {"summary",
       [&] {
         canvas->topPanel->Render({});
         canvas->gameOver->Render(summary());
       }},
      {"summary continue",
       [&] {
         canvas->topPanel->Render({});
         canvas->gameOver->Render({{"Score", "5"}, {"Gems", "0"}});
       }},
      {"level complete",
       [&] {
         canvas->topPanel->Render({});
         canvas->levelComplete->gameObject()->SetActive(true);
         canvas->levelComplete->Render(summary());
       }},
      {"store buy",
       [&] {
         canvas->topPanel->Render({});
         store->Render(std::vector<RenderOptions>(10, RenderOptions{{"isBought", "false"}}));
         store->GetItems()[3]->GetComponent<Canvases::StoreItem>()->itemButton->onClick.Invoke();
       }},
      {"store challenge",
       [&] {
         canvas->topPanel->Render({});
         store->Render(std::vector<RenderOptions>(10, RenderOptions{{"isBought", "true"}, {"isUnlocked", "true"}}));
         store->GetItems()[7]->itemButton->onClick.Invoke();
       }},
      {"chest room",
       [&] {
         canvas->topPanel->Render({});
         chestRoom->Render(std::vector<int>(9, 250), 3, true);
         for (auto* p : chestRoom->GetPicks()) p->opened->SetActive(true);
       }},
      {"chest offer",
       [&] {
         Canvases::CanvasPicks::rewardedVideoAvailable(world) = [] { return true; };
         canvas->topPanel->Render({});
         chestRoom->Render(std::vector<int>(9, 20), 0, true);
         chestRoom->ShowDouble();
       }},
  };
  for (auto [w, h] : {std::pair{360, 640}, std::pair{1440, 3200}, std::pair{1080, 2520}, std::pair{390, 844},
                      std::pair{1080, 1920}}) {
    Engine::Ui::Screen::Of(world).SetSize(w, h);
    const float scale = Engine::Ui::Screen::Of(world).scale();
    const Rect screen{0, 0, static_cast<float>(w), static_cast<float>(h)};
    for (auto& state : states) {
      SCOPED_TRACE(std::string(state.name) + " at " + std::to_string(w) + "x" + std::to_string(h));
      hideAll();
      state.show();
      std::vector<Engine::Ui::ElementVisit> shown;
      for (auto& v : Engine::Ui::VisitShownElements(world)) {
        if (v.object->name() == "NearMiss" || (v.object->parent() && v.object->parent()->name() == "NearMiss"))
          continue;
        EXPECT_TRUE(screen.ContainsRect(v.rect.Scaled(scale))) << v.object->Path() << " leaves the screen";
        auto* text = v.object->GetComponent<Engine::Ui::Text>();
        if (text) {
          EXPECT_GE(text->fontSize * scale, 12.0f) << v.object->Path();
          EXPECT_LE(text->PreferredWidth(), v.rect.width + 0.5f) << v.object->Path() << " \"" << text->text << "\"";
          EXPECT_LE(text->fontSize, v.rect.height + 0.5f) << v.object->Path();
        }
        if (text || v.object->GetComponent<Engine::Ui::Button>()) shown.push_back(v);
      }
      // The badge on the store button's corner leaves its word readable.
      const Engine::Ui::ElementVisit *word = nullptr, *badge = nullptr;
      for (auto& v : shown) {
        if (v.object->Path() == "Canvas/MainMenu/Store/ButtonStore/Text") word = &v;
        if (v.object->Path() == "Canvas/MainMenu/Store/LockIcon/Text") badge = &v;
      }
      if (word && badge) {
        const float wordRight =
            word->rect.x + (word->rect.width + word->object->GetComponent<Engine::Ui::Text>()->PreferredWidth()) / 2;
        EXPECT_LE(wordRight, badge->rect.x) << "the badge covers the store button's word";
      }
      for (size_t i = 0; i < shown.size(); ++i)
        for (size_t j = i + 1; j < shown.size(); ++j) {
          auto *a = shown[i].object, *b = shown[j].object;
          if (IsAncestor(a, b) || IsAncestor(b, a)) continue;
          if (Widget(a) && Widget(a) == Widget(b)) continue;
          if (InStoreButton(a) && InStoreButton(b)) continue;
          if (InPopup(a) != InPopup(b)) continue;  // the settings popup opens over the menu
          EXPECT_FALSE(shown[i].rect.Overlaps(shown[j].rect)) << a->Path() << " overlaps " << b->Path();
        }
    }
  }
}

TEST_F(ScreensFixture, TheTopPanelsCaptionsAreReadableInALandscapeWindowAndAsLaidOutOnPhones) {
  canvas->topPanel->Render({});
  auto* gemsCaption = At("Canvas/TopPanel/Gems/Label")->GetComponent<Engine::Ui::Text>();
  struct Part {
    const char* caption;
    const char* number;
  };
  const Part parts[] = {{"Canvas/TopPanel/Highscore/Label", "Canvas/TopPanel/Highscore/Text"},
                        {"Canvas/TopPanel/Gems/Label", "Canvas/TopPanel/Gems/Text"}};
  struct Looks {
    float size;
    Rect caption, number;
  };
  // The sizes, and the boxes within their group (which the screen's width moves).
  auto looks = [&](const Part& p) {
    const Rect group = Engine::Ui::Rt(At(p.caption)->parent())->rect();
    auto within = [&](const char* path) {
      Rect r = Engine::Ui::Rt(At(path))->rect();
      r.x -= group.x;
      r.y -= group.y;
      return r;
    };
    return Looks{At(p.caption)->GetComponent<Engine::Ui::Text>()->fontSize, within(p.caption), within(p.number)};
  };
  auto same = [](const Rect& a, const Rect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
  };
  auto& screen = Engine::Ui::Screen::Of(world);
  screen.SetSize(360, 640);
  Frames();
  const Looks laidOut[] = {looks(parts[0]), looks(parts[1])};
  ASSERT_EQ(laidOut[0].size, 12.0f);

  struct Case {
    int w, h;
    float band;  // points kept clear for a banner
  };
  // Phones, from the smallest to the tallest, with and without a banner: exactly as laid out.
  for (const Case& c : {Case{360, 640, 0}, Case{360, 640, 50}, Case{390, 844, 50}, Case{1080, 1920, 0},
                        Case{1080, 2520, 90}, Case{1440, 3200, 0}, Case{1440, 3200, 90}}) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " band " + std::to_string(c.band));
    screen.SetSize(c.w, c.h);
    screen.SetBottomBand(c.band);
    Frames();
    for (size_t i = 0; i < 2; ++i) {
      const Looks now = looks(parts[i]);
      EXPECT_EQ(now.size, laidOut[i].size) << parts[i].caption;
      EXPECT_TRUE(same(now.caption, laidOut[i].caption)) << parts[i].caption;
      EXPECT_TRUE(same(now.number, laidOut[i].number)) << parts[i].number;
    }
  }
  // Windows wider than tall, the banner's 90 points kept clear or not: 12 pixels at the least,
  // each text inside its own box, the caption over its number, both in the strip.
  for (const Case& c :
       {Case{800, 600, 0}, Case{800, 600, 90}, Case{1024, 768, 90}, Case{1280, 720, 90}, Case{1920, 1080, 0}}) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " band " + std::to_string(c.band));
    screen.SetSize(c.w, c.h);
    screen.SetBottomBand(c.band);
    for (const char* caption : {"GEMS", "THIS RUN"}) {
      gemsCaption->text = caption;
      Frames();
      for (const Part& p : parts) {
        auto* label = At(p.caption)->GetComponent<Engine::Ui::Text>();
        auto* number = At(p.number)->GetComponent<Engine::Ui::Text>();
        const Looks now = looks(p);
        EXPECT_GE(label->fontSize * screen.scale(), 12.0f - 1e-3f) << p.caption;
        EXPECT_LE(label->fontSize, now.caption.height + 1e-3f) << p.caption;
        EXPECT_LE(label->PreferredWidth(), now.caption.width) << p.caption << " \"" << label->text << "\"";
        EXPECT_LE(number->fontSize, now.number.height + 1e-3f) << p.number;
        EXPECT_LE(now.caption.yMax(), now.number.y + 1e-3f) << p.caption;
        EXPECT_LE(now.number.yMax(), Engine::Ui::Rt(At(p.caption)->parent())->rect().height + 1e-3f) << p.number;
      }
    }
  }
  gemsCaption->text = "GEMS";
}

// A popup opens over PLAY, DAILY and the day's figures: drawn see-through, their bright words read
// through its rows. The store covers the scene, whose plane would show under its cards.
TEST_F(ScreensFixture, PopupsOverTheMenuAndTheStoreAreOpaque) {
  canvas->topPanel->Render({});
  canvas->mainMenu->Render({{"dailyDate", "2027-12-31"}, {"board", "true"}});
  const struct {
    const char* path;
    std::function<void()> open;
  } popups[] = {
      {"Canvas/MainMenu/Settings/SettingsOpen",
       [&] { canvas->mainMenu->gameObject()->Find("Settings/SettingsOpen")->SetActive(true); }},
      {"Canvas/MainMenu/BoardOpen", [&] { canvas->mainMenu->boardPanel->Render(Canvases::BoardView{}); }},
      {"Canvas/MainMenu/BoardName/Panel", [&] { canvas->mainMenu->nameEntry->Open("Ann"); }},
      {"Store/Background", [&] { store->Render({}); }},
  };
  for (const auto& popup : popups) {
    SCOPED_TRACE(popup.path);
    popup.open();
    bool drawn = false;
    for (auto& v : Engine::Ui::VisitShownElements(world)) {
      if (v.object != At(popup.path)) continue;
      auto* image = v.object->GetComponent<Engine::Ui::Image>();
      ASSERT_NE(image, nullptr);
      EXPECT_FLOAT_EQ(Engine::Ui::DrawColorOf(v, *image).a, 1.0f);
      drawn = true;
    }
    EXPECT_TRUE(drawn) << "the popup is shown";
  }
}

// The run's gems under the score: the icon and the count stand centred as a pair, so "1" does not
// sit off to the left of the column.
TEST_F(ScreensFixture, TheGemCountAndItsIconAreCentredUnderTheScore) {
  for (const char* screen : {"Canvas/GameOver", "Canvas/LevelComplete"}) {
    for (const char* gems : {"1", "88", "8888"}) {
      SCOPED_TRACE(std::string(screen) + " with " + gems + " gems");
      At(screen)->SetActive(true);
      const Korvanta::RenderOptions summary{{"Score", "12"}, {"Gems", gems}, {"ShouldGiveGems", "true"}};
      if (std::string(screen) == "Canvas/GameOver")
        canvas->gameOver->Render(summary);
      else
        canvas->levelComplete->Render(summary);
      Frames();
      const std::string group = std::string(screen) + "/FinalScores/Gems";
      const Rect box = Engine::Ui::Rt(At(group))->rect();
      const Rect icon = Engine::Ui::Rt(At(group + "/Icon"))->rect();
      auto* count = At(group + "/Text")->GetComponent<Engine::Ui::Text>();
      ASSERT_EQ(count->text, gems);
      const float countRight = Engine::Ui::Rt(At(group + "/Text"))->rect().x + count->PreferredWidth();
      EXPECT_NEAR(icon.x - box.x, box.xMax() - countRight, 1.0f);
      EXPECT_LE(countRight, box.xMax() + 0.5f);
    }
  }
}
