// korvanta in the browser: the same world, scene, renderer and frame loop as the desktop, on a
// WebGL 2 canvas, played by one finger (or the mouse).

#include <emscripten/emscripten.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Autopilot.h"
#include "app/Boot.h"
#include "app/OptionValues.h"
#include "content/daily/DailyReplay.h"
#include "core/Numbers.h"
#include "engine/Audio.h"
#include "engine/GameObject.h"
#include "engine/PlatformInfo.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/audio/openal/OpenAlBackend.h"
#include "engine/render/FrameDrawer.h"
#include "engine/render/FrameLoop.h"
#include "engine/render/GlRenderer.h"
#include "engine/services/EventLog.h"
#include "engine/services/Services.h"
#include "engine/ui/TextField.h"
#include "engine/ui/UiTree.h"
#include "engine/web/WebCanvas.h"
#include "engine/web/WebGlyphStore.h"
#include "engine/web/WebKeys.h"
#include "engine/web/WebMainLoop.h"
#include "engine/web/WebPage.h"
#include "engine/web/WebPointer.h"
#include "engine/web/WebProbe.h"
#include "engine/web/WebTextInput.h"
#include "progress/EconomyManager.h"
#include "run/KRVGameController.h"
#include "run/daily/BoardLink.h"
#include "stored/StoredKeys.h"

namespace {

using namespace Korvanta;
namespace Web = Engine::Web;
namespace Gfx = Engine::Gfx;

struct WebGame {
  Web::WebCanvas canvas;
  std::unique_ptr<App::Game> game;
  std::unique_ptr<Gfx::FrameDrawer> drawer;
  std::unique_ptr<Gfx::FrameLoop> loop;
  std::unique_ptr<Web::WebPointer> pointer;
  std::unique_ptr<Web::WebKeys> keys;
  std::unique_ptr<Web::WebTextInput> typing;
  std::shared_ptr<Engine::OpenAlBackend> sound;  // null: no audio device, silent
  std::unique_ptr<App::Autopilot> autopilot;     // ?autopilot=SKILL: a demo, and the tests' long runs
  double firstFrameMs = -1;
  // Main-thread milliseconds of the last frames (stepping, building and submitting the draw
  // list), for the page's benchmark.
  std::array<float, 240> workMs{};
  size_t workCount = 0;
  // The board hooks' last answers: a registration ("", "pending", "done" or why not), a day's list.
  std::string boardRegistration;
  std::string boardDay = "null";
};
WebGame* app = nullptr;

// clang-format off
EM_JS(void, krv_show_failure, (const char* reason), {
  if (typeof window.korvantaFail == 'function') window.korvantaFail(UTF8ToString(reason));
});
// clang-format on

// A day's list as the board hook shows it.
std::string DayJson(const Daily::DayBoard& day) {
  static const char* const kStates[] = {"off", "loading", "unreachable", "ready"};
  Engine::JsonLine j;
  j.Add("state", kStates[static_cast<int>(day.state)]).Add("date", day.date).Add("error", day.error);
  auto row = [](const Daily::BoardRow& r) {
    Engine::JsonLine o;
    o.Add("rank", r.rank).Add("name", r.name).Add("score", r.score).Add("try", r.tryId).Add("mine", r.mine);
    return o.str();
  };
  std::string top = "[";
  for (const auto& r : day.top) top += (top.size() > 1 ? "," : "") + row(r);
  j.AddRaw("top", top + "]");
  if (day.own) j.AddRaw("own", row(*day.own));
  return j.str();
}

std::string BoardProbe() {
  Engine::JsonLine j;
  if (!app->game) return j.str();
  auto& link = Daily::BoardLink::Of(*app->game->world);
  j.Add("enabled", link.Enabled()).Add("registered", link.Registered()).Add("name", link.PlayerName());
  j.Add("unsent", link.Unsent()).Add("registration", app->boardRegistration);
  j.AddRaw("day", app->boardDay);
  return j.str();
}

// The state a test reads: what the player would see, in numbers and names.
std::string Snapshot() {
  auto& g = *app;
  Engine::JsonLine j;
  j.Add("frame", static_cast<int64_t>(Web::WebMainLoop::framesRun()));
  j.Add("firstFrameMs", g.firstFrameMs);
  j.Add("pageHidden", Web::WebMainLoop::hidden());
  j.Add("width", g.canvas.width()).Add("height", g.canvas.height()).Add("pixelRatio", g.canvas.pixelRatio());
  j.Add("kind", Engine::PlatformInfo::Kind() == Engine::PlatformKind::Phone ? "phone" : "desktop");
  if (!g.game) return j.str();
  auto& world = *g.game->world;
  j.Add("scene", world.activeSceneName());
  j.Add("worldFrame", static_cast<int64_t>(world.time().frameCount));
  j.Add("gameTime", world.time().time);
  j.Add("paused", g.loop && g.loop->paused());
  if (g.drawer)
    j.Add("drawCalls", g.drawer->drawCalls())
        .Add("programsTaken", g.drawer->programsTaken())
        .Add("sceneScale", static_cast<double>(g.drawer->sceneScale()));
  // What the speaker gets: the AudioContext's state, the music voices playing, the overall volume.
  if (g.sound) {
    Engine::JsonLine a;
    a.Add("context", Engine::OpenAlBackend::ContextState())
        .Add("voicesPlaying", g.sound->PlayingVoices())
        .Add("sources", g.sound->PlayingSources())
        .Add("volume", static_cast<double>(g.sound->masterVolume()));
    j.AddRaw("audio", a.str());
  }
  std::string work = "[";
  size_t n = std::min(g.workCount, g.workMs.size());
  for (size_t i = 0; i < n; ++i) {
    if (i) work += ',';
    work += Engine::Numbers::FormatFloat(g.workMs[(g.workCount - n + i) % g.workMs.size()]);
  }
  j.AddRaw("frameWorkMs", work + "]");

  auto* controller = world.FindObjectOfType<KRVGameController>(true);
  j.Add("running", controller && !KRVGameController::isPaused(world));
  if (controller && controller->daily)
    j.Add("dailyDate", controller->daily->date().ToString()).Add("dailyScore", controller->daily->score());
  if (controller && controller->playerController) {
    j.Add("rigRoll", static_cast<double>(controller->playerController->transform().eulerAngles().z));
    // Where the plane will settle: the roll it has still to turn, the long way included.
    j.Add("rollToGo", static_cast<double>(controller->rollToGo()));
  }
  if (auto* economy = EconomyManager::instance(world).get()) {
    j.Add("score", economy->GetScore()).Add("highScore", economy->GetHighScore()).Add("gems", economy->GetTotalGems());
    j.Add("level", economy->GetLevel());
  }
  // The gems this tab added to the balance and took from it (another tab adds its own).
  j.Add("gemsEarned", EconomyManager::gemsEarned(world)).Add("gemsSpent", EconomyManager::gemsSpent(world));

  // Shown buttons in CSS pixels, so a test taps them where a finger would; and the screens that
  // show anything (the first two names of each shown element's path).
  const double ratio = g.canvas.pixelRatio();
  std::string buttons = "[", screens = "[";
  Engine::JsonLine texts;
  std::vector<std::string> seen;
  for (const auto& e : Engine::Ui::ShownElements(world)) {
    size_t first = e.path.find('/');
    size_t second = first == std::string::npos ? first : e.path.find('/', first + 1);
    std::string screen = e.path.substr(0, second);
    bool known = false;
    for (auto& s : seen) known = known || s == screen;
    if (!known) {
      seen.push_back(screen);
      screens += (screens.size() > 1 ? "," : "") + Engine::JsonLine::Quote(screen);
    }
    // What the menu and the top panel show in words: the level, the best, the balance; and the
    // day's board with its name popup.
    if (e.text && (e.path.rfind("Canvas/TopPanel/", 0) == 0 || e.path.rfind("Canvas/MainMenu/Level", 0) == 0 ||
                   e.path.rfind("Canvas/MainMenu/Board", 0) == 0 || e.path.rfind("Canvas/MainMenu/DailyInfo", 0) == 0))
      texts.Add(e.path, *e.text);
    if (e.kind != "Button" && e.kind != "TextField") continue;
    Engine::JsonLine b;
    b.Add("path", e.path);
    b.Add("x", e.rect.x / ratio)
        .Add("y", e.rect.y / ratio)
        .Add("w", e.rect.width / ratio)
        .Add("h", e.rect.height / ratio);
    b.Add("interactable", e.interactable.value_or(false));
    if (e.kind == "TextField") b.Add("field", true).Add("focused", e.focused);
    buttons += (buttons.size() > 1 ? "," : "") + b.str();
  }
  j.AddRaw("buttons", buttons + "]");
  j.AddRaw("screens", screens + "]");
  j.AddRaw("texts", texts.str());
  return j.str();
}

void Frame(double now) {
  auto& g = *app;
  const double start = emscripten_get_now();
  g.canvas.FollowLayout();
  g.loop->Resize(g.canvas.width(), g.canvas.height());
  g.loop->UpdateAndDraw(now);
  auto& time = g.game->world->time();
  Web::WebMainLoop::SetFrameRateCap(time.vSyncCount == 0 ? time.targetFrameRate : 0);
  const double end = emscripten_get_now();
  g.workMs[g.workCount++ % g.workMs.size()] = static_cast<float>(end - start);
  if (g.firstFrameMs < 0) {
    g.firstFrameMs = end;
    // Making the AudioContext takes as long as a frame or two (the browser starts its audio
    // service for it), and it cannot play before the first tap anyway: made once the menu is on
    // the screen, it is ready (suspended, resumed by the page on the tap) long before a finger
    // gets there. Voices asked for meanwhile start with it.
    Web::WebPage::FirstFrameDrawn([] {
      app->sound = Engine::OpenAlBackend::Open();
      if (app->sound) app->game->world->audio().SetBackend(app->sound);
      Web::WebGlyphStore::Keep(app->drawer->builder().font());
    });
  }
}

}  // namespace

int main() {
  Web::WebPage::Mark("main");
  app = new WebGame();  // lives as long as the page
  // The daily flight's test hooks: the last try's record, and a replay of any record.
  Web::WebProbe::AddCall("lastTry", [](const std::string&) {
    if (!app->game) return std::string();
    const auto& last = KRVGameController::lastDailyTry(*app->game->world);
    return last ? Daily::Base64Encode(Daily::Serialize(*last)) : std::string();
  });
  Web::WebProbe::AddAnsweringCall("replay", [](const std::string& text) -> std::string {
    auto bytes = Daily::Base64Decode(text);
    if (!bytes) return "error: not base64";
    Daily::ReplayOutcome out = Daily::Replay(*bytes);
    if (!out.result) return "error: " + out.error;
    return Daily::ToJson(*out.result);
  });
  // The board link's test hooks: what it knows (never the secret), a registration, the day's
  // list. Their answers come in later frames; board() shows them.
  Web::WebProbe::AddCall("board", [](const std::string&) { return BoardProbe(); });
  Web::WebProbe::AddCall("boardRegister", [](const std::string& name) {
    app->boardRegistration = "pending";
    Daily::BoardLink::Of(*app->game->world).Register(name, [](const std::string& why) {
      app->boardRegistration = why.empty() ? "done" : why;
    });
    return std::string();
  });
  Web::WebProbe::AddCall("boardDay", [](const std::string&) {
    app->boardDay = "{}";
    Daily::BoardLink::Of(*app->game->world).FetchDay(Daily::DailyDate::TodayUtc(), [](const Daily::DayBoard& day) {
      app->boardDay = DayJson(day);
    });
    return std::string();
  });
  // Banks one gem as the end of a run does: the tests of tabs that write at the same moment.
  Web::WebProbe::AddCall("bankGem", [](const std::string&) {
    if (!app->game) return std::string("no game");
    auto& economy = EconomyManager::instance(*app->game->world);
    if (!economy) return std::string("no economy");
    economy->AddToTotalGems(1);
    return std::string();
  });
  Web::WebProbe::Install(Snapshot);

  App::Options options;
  options.scene = Web::WebPage::QueryParameter("scene");
  options.unknownSceneOpensDefault = true;
  // A new run every visit unless the address pins the seed (tests do, to replay a run).
  // ?debug=1: the ad network's notifications and the like on the console, as --verbose does.
  options.verbose = Web::WebPage::QueryParameter("debug") == "1";
  std::string seed = Web::WebPage::QueryParameter("seed");
  options.seedGiven = App::SeedFrom(seed, options.seed);
  if (!seed.empty() && !options.seedGiven)
    std::fprintf(stderr, "korvanta: ?seed= expects a whole number from 0 to %llu; flying a new tunnel\n",
                 static_cast<unsigned long long>(UINT64_MAX));
  if (!options.seedGiven)
    options.seed = static_cast<uint64_t>(emscripten_get_now() * 1000.0 + emscripten_random() * 1e9);
  // ?daily=YYYY-MM-DD opens that day's flight.
  if (std::string day = Web::WebPage::QueryParameter("daily"); !day.empty()) {
    std::string why;
    if (Daily::DailyDate::Parse(day, &why))
      options.daily = day;
    else
      std::fprintf(stderr, "korvanta: ?daily=: %s; the regular game opens\n", why.c_str());
  }
  // ?board=ADDRESS: the day's board to send tries to, in place of the configuration's.
  if (std::string board = Web::WebPage::QueryParameter("board"); !board.empty()) {
    std::string why;
    if (Engine::ParseHttpAddress(board, &why))
      options.board = board;
    else
      std::fprintf(stderr, "korvanta: ?board=: %s; the daily flight runs without the board\n", why.c_str());
  }

  if (!app->canvas.CreateContext()) {
    krv_show_failure("webgl2");
    return 1;
  }
  if (Web::WebPage::IsTouchDevice()) Engine::PlatformInfo::SetKind(Engine::PlatformKind::Phone);
  Engine::PlatformInfo::SetURLOpener([](const std::string& url) { return Web::WebPage::OpenInNewTab(url); });

  // The shaders compile in the browser's GPU process while the game is built here; those the
  // loader has built already (and drawn with) are taken over.
  Gfx::GlRenderer::SetPreparedPrograms(Web::WebCanvas::TakePreparedProgram);
  app->drawer = std::make_unique<Gfx::FrameDrawer>();
  app->drawer->Prepare();
  app->game = App::Boot(options);
  if (!app->game) {
    krv_show_failure("boot");
    return 1;
  }
  Web::WebPage::Mark("game-built");
  auto& world = *app->game->world;
  // Analytics and attribution lines go to the browser's console.
  Engine::Services::InstallLog(world, Engine::EventLog::ToConsole());

  if (!app->drawer->Init()) {
    std::fprintf(stderr, "korvanta: %s\n", app->drawer->error().c_str());
    krv_show_failure("webgl2");
    return 1;
  }
  Web::WebGlyphStore::Restore(app->drawer->builder().font());
  Web::WebPage::Mark("renderer-ready");
  app->loop = std::make_unique<Gfx::FrameLoop>(world, app->drawer.get());
  app->loop->resumeHint = "Tap to resume";
  // The scene's resolution: ?render-scale= (auto, or 0.5 to 1), else the stored preference.
  // Animation frames come at the display's pace, so the scale is told the time between them.
  app->loop->pacedByDisplay = true;
  {
    std::optional<float> scale = Gfx::ResolutionScale::FromStored(
        world.settings().GetFloat(StoredKeys::kRenderScale.name, StoredKeys::kRenderScale.FloatFallback()));
    if (std::string text = Web::WebPage::QueryParameter("render-scale"); !text.empty()) {
      if (std::optional<float> asked; App::RenderScale(text, asked))
        scale = asked;
      else
        std::fprintf(stderr, "korvanta: ?render-scale= expects auto or a decimal from 0.5 to 1; %s it is\n",
                     Gfx::ResolutionScale::Describe(scale).c_str());
    }
    app->drawer->resolution().SetFixed(scale);
  }
  app->pointer = std::make_unique<Web::WebPointer>(app->canvas, [](Web::PointerPhase phase, float x, float y) {
    auto& loop = *app->loop;
    switch (phase) {
      case Web::PointerPhase::Down:
        loop.PointerDown(x, y);
        break;
      case Web::PointerPhase::Move:
        loop.PointerMove(x, y);
        break;
      case Web::PointerPhase::Up:
        // A tap on a text field: its hidden input is focused here, in the tap's own handler, or a
        // phone would not open its keyboard. The field takes the focus when the tap is dispatched.
        if (!loop.paused())
          if (auto* field = Engine::Ui::TextField::At(*app->game->world, x, y)) app->typing->FocusNow(field->value());
        loop.PointerUp(x, y);
        break;
      case Web::PointerPhase::Cancel:
        loop.PointerCancel();
        break;
    }
  });
  // A desktop browser: the keys as in the desktop build, and the window losing focus pauses.
  app->typing = std::make_unique<Web::WebTextInput>(world.input());
  app->keys = std::make_unique<Web::WebKeys>([](Engine::Key key) { app->loop->KeyPressed(key); },
                                             [] { app->loop->SetPaused(true); });
  app->keys->typing = [] { return app->typing->typing(); };
  if (std::string text = Web::WebPage::QueryParameter("autopilot"); !text.empty()) {
    float skill = 0;
    if (App::Fraction(text, skill)) {
      app->autopilot = std::make_unique<App::Autopilot>(world, skill, options.seed);
      app->loop->autopilot = [] { app->autopilot->BeforeFrame(); };
    } else {
      std::fprintf(stderr, "korvanta: ?autopilot= expects a skill from 0 to 1; the player flies\n");
    }
  }
  // A hidden page pauses the run; coming back shows it paused, and a tap resumes.
  Web::WebMainLoop::Run(Frame, [](bool hidden) {
    if (hidden) {
      app->loop->SetPaused(true);
      return;
    }
    // Another tab may have played meanwhile: what it stored shows in this tab's menu.
    if (app->game->world->settings().Reload())
      if (auto* gc = app->game->world->FindObjectOfType<KRVGameController>()) gc->ShowStoredChanges();
  });
  return 0;
}
