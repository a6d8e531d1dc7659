#include "content/ui/SettingsGroup.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "ads/AdsManager.h"
#include "content/ui/DragFeel.h"
#include "core/Settings.h"
#include "engine/Audio.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "run/GameTags.h"
#include "scenery/KRVShakeCamera.h"
#include "screens/MainMenu.h"
#include "stored/StoredKeys.h"
#include "utilities/KRVToggleSound.h"

namespace Korvanta::Content {

namespace {

Engine::Ui::Button* ButtonOf(Engine::GameObject* go) { return go ? go->GetComponent<Engine::Ui::Button>() : nullptr; }

void SetText(Engine::GameObject* go, const std::string& text) {
  if (auto* label = go ? go->GetComponent<Engine::Ui::Text>() : nullptr) label->text = text;
}

void SetCaption(Engine::GameObject* button, const std::string& text) {
  SetText(button ? button->Find("Text") : nullptr, text);
}

template <class Fn>
void Listen(Engine::GameObject* button, Engine::ListenerOwner* owner, Fn fn) {
  static const char tag = 0;
  if (auto* b = ButtonOf(button)) b->onClick.AddListener(owner, &tag, fn);
}

// The music's volume, 1 or 0: the music toggle's, or the stored value when the scene has none.
float StoredMusic(Engine::World& world) {
  if (auto* toggle = world.FindObjectOfType<KRVToggleSound>(true)) return toggle->currentState;
  const auto& key = StoredKeys::kSoundVolume;
  return world.settings().GetFloat(key.name, key.FloatFallback()) > 0.5f ? 1.0f : 0.0f;
}

}  // namespace

const std::vector<int>& SettingsGroup::DragSteps() {
  static const std::vector<int> steps(Tuning::kDragSteps.begin(), Tuning::kDragSteps.end());
  return steps;
}

Engine::GameObject* SettingsGroup::Part(const char* path) const { return gameObject()->Find(path); }

bool SettingsGroup::ReducedShake() const { return StoredKeys::IsOn(world().settings(), StoredKeys::kReducedShake); }

void SettingsGroup::Awake() {
  // Before the shake's own start, which takes its strength as the strength of every shake.
  if (auto* shake = world().FindObjectOfType<KRVShakeCamera>(true)) {
    shake_ = shake;
    shakeStrength_ = shake->isShaking ? shake->strengthDefault : shake->strength;
  }
  ApplyShake();
  if (!menu && gameObject()->parent()) menu = gameObject()->parent()->GetComponent<Canvases::MainMenu>();
  if (auto* m = menu.get()) {
    m->MusicOn.AddListener(this, &SettingsGroup::OnMusicChanged);
    m->MusicOff.AddListener(this, &SettingsGroup::OnMusicChanged);
    m->NoAdsClicked.AddListener(this, &SettingsGroup::OnNoAds);
  }
  Listen(Part("SettingsOpen/Drag/Less"), this, [this] { OnDragLess(); });
  Listen(Part("SettingsOpen/Drag/More"), this, [this] { OnDragMore(); });
  Listen(Part("SettingsOpen/Shake"), this, [this] { OnShake(); });
  Listen(Part("SettingsOpen/Ghost"), this, [this] { OnGhost(); });
  SetCaption(Part("SettingsOpen/Ghost"), GhostOn() ? "GHOST: ON" : "GHOST: OFF");
  ShowDrag();
  SetCaption(Part("SettingsOpen/Shake"), ReducedShake() ? "SHAKE: LOW" : "SHAKE: FULL");
  if (AdsManager::AdsSwitchedOff(world())) ShowAdsOff();
}

void SettingsGroup::Start() {
  // Every load starts the menu with the music on; a stored "off" goes through the menu's own
  // toggle so that its caption and events follow. The music is silent already.
  auto* m = menu.get();
  // The press flips the state, so it is made only while the menu says on and the stored choice
  // says off; otherwise it would switch the music back on.
  if (m && m->musicStatus && StoredMusic(world()) == 0)
    if (auto* button = ButtonOf(Part("SettingsOpen/Music"))) button->onClick.Invoke();
}

void SettingsGroup::OnDestroy() {
  if (auto* m = menu.get()) {
    m->MusicOn.RemoveListener(this, &SettingsGroup::OnMusicChanged);
    m->MusicOff.RemoveListener(this, &SettingsGroup::OnMusicChanged);
    m->NoAdsClicked.RemoveListener(this, &SettingsGroup::OnNoAds);
  }
}

void SettingsGroup::OnMusicChanged() {
  auto* m = menu.get();
  if (!m) return;
  const float volume = m->musicStatus ? 1.0f : 0.0f;
  if (auto* toggle = world().FindObjectOfType<KRVToggleSound>(true)) {
    toggle->currentState = volume;
    toggle->SetSound();
  } else {
    world().settings().SetFloat(StoredKeys::kSoundVolume.name, volume);
  }
  // Every music object: during a reload's first frame the newcomer has not given way yet. The
  // loop keeps playing at no volume, so switching it back on neither restarts nor clicks.
  for (Engine::GameObject* go : world().FindGameObjectsWithTag(Tags::Music))
    if (auto* source = go->GetComponent<Engine::AudioSource>()) source->SetVolume(volume);
}

void SettingsGroup::OnNoAds() {
  AdsManager::SwitchAdsOff(world());
  ShowAdsOff();
}

void SettingsGroup::ShowAdsOff() {
  Engine::GameObject* button = Part("SettingsOpen/NoAds");
  SetCaption(button, "ADS OFF");
  if (auto* b = ButtonOf(button)) b->interactable = false;
}

int SettingsGroup::DragStep() const { return Tuning::StoredDragStep(world().settings()); }

void SettingsGroup::SetDragStep(int step) {
  const float value = Tuning::DragSensitivityOfStep(step);
  world().settings().SetFloat(StoredKeys::kDragSensitivity.name, value);
  world().input().SetSensitivity(value);
  ShowDrag();
}

void SettingsGroup::ShowDrag() {
  const int step = DragStep();
  const int last = static_cast<int>(DragSteps().size()) - 1;
  SetText(Part("SettingsOpen/Drag/Value"), std::to_string(DragSteps()[static_cast<size_t>(step)]) + "%");
  // Less is disabled on the first step and More on the last, which keeps the presses within the
  // list: with five steps, last is 4 and More works on steps 0 to 3.
  if (auto* b = ButtonOf(Part("SettingsOpen/Drag/Less"))) b->interactable = step > 0;
  if (auto* b = ButtonOf(Part("SettingsOpen/Drag/More"))) b->interactable = step < last;
}

void SettingsGroup::OnShake() {
  world().settings().SetInt(StoredKeys::kReducedShake.name, ReducedShake() ? 0 : 1);
  SetCaption(Part("SettingsOpen/Shake"), ReducedShake() ? "SHAKE: LOW" : "SHAKE: FULL");
  ApplyShake();
}

bool SettingsGroup::GhostOn() const { return StoredKeys::IsOn(world().settings(), StoredKeys::kDailyGhost); }

// Read when a daily try begins: the ghost of a try under way stays until the next.
void SettingsGroup::OnGhost() {
  world().settings().SetInt(StoredKeys::kDailyGhost.name, GhostOn() ? 0 : 1);
  SetCaption(Part("SettingsOpen/Ghost"), GhostOn() ? "GHOST: ON" : "GHOST: OFF");
}

// Always scales the strength kept by Awake, never the current one, so repeated toggling does not
// compound: a strength of 1 goes to 0.3 and back to 1. A shake under way keeps its strength, and
// only the default changes.
void SettingsGroup::ApplyShake() {
  auto* shake = shake_.get();
  if (!shake) return;
  const Engine::Vec3 strength = shakeStrength_ * (ReducedShake() ? kReducedShakeFactor : 1.0f);
  shake->strengthDefault = strength;
  if (!shake->isShaking) shake->strength = strength;
}

}  // namespace Korvanta::Content
