#include "content/scenery/StageSelectScene.h"

#include <memory>
#include <string>

#include "content/scenery/Scenery.h"
#include "content/scenery/Sounds.h"
#include "content/ui/MainActions.h"
#include "engine/GameObject.h"
#include "engine/Rendering.h"
#include "engine/ui/Button.h"
#include "engine/ui/Element.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "run/GameTags.h"
#include "scenery/SimpleRotator.h"
#include "utilities/FPS_Controller.h"
#include "utilities/KRVRandomText.h"
#include "utilities/KRVSelectButton.h"
#include "utilities/KRVStageSelector.h"
#include "utilities/KRVTextByPlatform.h"
#include "utilities/KRVToggleSound.h"

namespace Korvanta::Content {

using Engine::Color;
using Engine::GameObject;
using Engine::Vec2;
using Engine::Vec3;
namespace Ui = Engine::Ui;

namespace {

constexpr Color kPanel{0.10f, 0.08f, 0.22f, 0.85f};
constexpr Color kAccent{0.98f, 0.78f, 0.30f, 1};
constexpr Color kInk{0.95f, 0.94f, 1.0f, 1};

// Positions count from the middle of the parent's top edge, with y growing downwards. The text
// component is returned so that a caller can set more on it, such as bold, or reach its object to
// add a component.
Ui::Text* Label(Engine::World& w, const char* name, GameObject* parent, const std::string& text, float size, Vec2 at,
                Vec2 box) {
  GameObject* go = Ui::CreateElement(w, name, parent);
  Ui::Rt(go)->Anchor({0.5f, 0}).Position(at).Size(box);
  auto* t = go->AddComponent<Ui::Text>();
  t->text = text;
  t->fontSize = size;
  t->color = kInk;
  return t;
}

// The label is a child stretched over the whole button, so it follows any size given in box. Its
// colour is a fixed dark one, which suits the light fills used here (kInk and kAccent); a dark
// fill would swallow the text.
Ui::Button* ButtonWithLabel(Engine::World& w, const char* name, GameObject* parent, const char* text, Vec2 at, Vec2 box,
                            Color fill) {
  GameObject* go = Ui::CreateElement(w, name, parent);
  Ui::Rt(go)->Anchor({0.5f, 0}).Position(at).Size(box);
  auto* image = go->AddComponent<Ui::Image>();
  image->sprite = "rounded";
  image->color = fill;
  auto* button = go->AddComponent<Ui::Button>();
  GameObject* label = Ui::CreateElement(w, "Text", go);
  Ui::Rt(label)->Stretch();
  auto* t = label->AddComponent<Ui::Text>();
  t->text = text;
  t->fontSize = 22;
  t->bold = true;
  t->color = Color(0.08f, 0.06f, 0.18f, 1);
  return button;
}

}  // namespace

void BuildStageSelectScene(Engine::World& w) {
  w.CreateObject("FPS")->AddComponent<FPS_Controller>();
  w.renderSettings().fog = true;
  w.renderSettings().fogColor = Color(0.16f, 0.10f, 0.30f, 1);
  w.renderSettings().fogStart = 20;
  w.renderSettings().fogEnd = 85;

  // A camera above the ground, looking a little down, turning slowly on the spot.
  GameObject* camera = w.CreateObject("Main Camera");
  camera->SetTag(Tags::MainCamera);
  camera->transform().SetPosition(Vec3(0, -6, 0));
  camera->transform().SetRotation(Engine::Math::Euler(24, 0, 0));
  auto* cam = camera->AddComponent<Engine::Camera>();
  cam->backgroundColor = w.renderSettings().fogColor;
  cam->farClip = 120;
  camera->AddComponent<SimpleRotator>()->speed = 4;

  GameObject* canvas = Ui::CreateCanvas(w, "Canvas");
  Ui::EnsureEventSystem(w);

  GameObject* panel = Ui::CreateElement(w, "Panel", canvas);
  Ui::Rt(panel)->Anchor({0.5f, 0}).Position({0, 300}).Size({320, 300});
  auto* panelImage = panel->AddComponent<Ui::Image>();
  panelImage->sprite = "rounded";
  panelImage->color = kPanel;
  panelImage->raycastTarget = false;

  Label(w, "Title", canvas, "SELECT STAGE", 30, {0, 90}, {340, 44})->bold = true;
  Ui::Text* stageName = Label(w, "StageName", canvas, "", 28, {0, 220}, {300, 40});
  stageName->bold = true;
  Ui::Text* highScore = Label(w, "HighScore", canvas, "0", 20, {0, 262}, {300, 30});

  GameObject* barBack = Ui::CreateElement(w, "StarBarBack", canvas);
  Ui::Rt(barBack)->Anchor({0.5f, 0}).Position({0, 300}).Size({240, 18});
  auto* barBackImage = barBack->AddComponent<Ui::Image>();
  barBackImage->color = Color(1, 1, 1, 0.15f);
  barBackImage->raycastTarget = false;
  GameObject* bar = Ui::CreateElement(w, "StarBar", barBack);
  Ui::Rt(bar)->Anchor({0, 0.5f}).Pivot({0, 0.5f}).Position({0, 0}).Size({240, 18});
  auto* barImage = bar->AddComponent<Ui::Image>();
  barImage->color = kAccent;
  barImage->raycastTarget = false;

  Ui::Button* prev = ButtonWithLabel(w, "Prev", canvas, "<", {-120, 380}, {64, 64}, kInk);
  Ui::Button* next = ButtonWithLabel(w, "Next", canvas, ">", {120, 380}, {64, 64}, kInk);
  Ui::Button* start = ButtonWithLabel(w, "Start", canvas, "PLAY", {0, 380}, {140, 64}, kAccent);
  MainAction::Mark(next->gameObject(), MainAction::Next);
  MainAction::Mark(start->gameObject(), MainAction::Start);

  Label(w, "Hint", canvas, "", 16, {0, 470}, {320, 26})->gameObject()->AddComponent<KRVTextByPlatform>();
  Ui::Text* tip = Label(w, "Tip", canvas, "", 14, {0, 560}, {330, 26});
  tip->gameObject()->AddComponent<KRVRandomText>()->textList = {"DRAG SIDEWAYS TO ROLL THROUGH THE GAPS",
                                                                "NEAR MISSES EARN GEMS", "EVERY RING PASSED IS A POINT",
                                                                "STARS COME FROM HIGH SCORES"};

  // The music toggle, top right; dimmed while the music is off.
  GameObject* sound = Ui::CreateElement(w, "Sound", canvas);
  Ui::Rt(sound)->Anchor({1, 0}).Pivot({1, 0}).Position({-16, 16}).Size({48, 48});
  auto* soundImage = sound->AddComponent<Ui::Image>();
  soundImage->sprite = "circle";
  soundImage->material = std::make_shared<Engine::Material>();
  soundImage->material->color = kInk;
  auto* soundButton = sound->AddComponent<Ui::Button>();
  GameObject* note = Ui::CreateElement(w, "Text", sound);
  Ui::Rt(note)->Stretch();
  auto* noteText = note->AddComponent<Ui::Text>();
  noteText->text = "M";
  noteText->bold = true;
  noteText->color = Color(0.08f, 0.06f, 0.18f, 1);

  SceneryRefs refs;
  refs.player = camera;  // the ground streams around the camera, which never leaves its tile
  refs.camera = camera;
  refs.soundToggle = sound;
  SceneryObjects scenery = AddScenery(w, refs);
  KRVToggleSound* toggle = scenery.soundToggle;
  soundButton->onClick.AddListener(toggle, &KRVToggleSound::ToggleSound);

  auto* selectorObject = w.CreateObject("StageSelector");
  auto* selector = selectorObject->AddComponent<KRVStageSelector>();
  selector->stages = {
      Stage{"TUNNEL RUN", "Game", 0, 0},
      Stage{"SCREEN TOUR", "Demo", 0, 0},
      Stage{"AD TEST", "AdsTest", 0, 3},
  };
  selector->buttonNextStage = next;
  selector->buttonPrevStage = prev;
  selector->buttonStartGame = start;
  selector->starTextObject = stageName;
  selector->startText = "SELECT STAGE";
  selector->highScoreText = highScore;
  selector->starBar = Ui::Rt(bar);

  // Starting plays the load sound on the music's source, the one that outlives the load.
  start->onClick.AddListener(start, [&w] {
    if (GameObject* music = w.FindWithTag(Tags::Music))
      if (auto* source = music->GetComponent<Engine::AudioSource>()) source->PlayOneShot(Sounds::LoadLevel(), 1);
  });

  selectorObject->AddComponent<KRVSelectButton>()->selectedButton = start->gameObject();
}

// Builds nothing itself; the world keeps the function and can run it when the scene is loaded.
void RegisterStageSelectScene(Engine::World& world) { world.RegisterScene(StageSelectScene, BuildStageSelectScene); }

}  // namespace Korvanta::Content
