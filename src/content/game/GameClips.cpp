#include "content/game/GameClips.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Korvanta::Content::Clips {

using Engine::GameObject;
using Engine::Vec3;

namespace {

Engine::AnimationClipPtr Clip(std::string name, float length, std::function<void(GameObject&, float)> sample) {
  auto clip = std::make_shared<Engine::AnimationClip>();
  clip->name = std::move(name);
  clip->length = length;
  clip->sample = std::move(sample);
  return clip;
}

// Cubic ease: fast at first, slow at the end. Half the time gives 1 - 0.125 = 0.875 of the way.
float EaseOut(float t) { return 1 - (1 - t) * (1 - t) * (1 - t); }
float Clamp01(float t) { return std::clamp(t, 0.0f, 1.0f); }

// Depth first, by name, shown or hidden.
GameObject* FindDeep(GameObject& root, std::string_view name) {
  for (auto* c : root.children()) {
    if (c->name() == name) return c;
    if (auto* f = FindDeep(*c, name)) return f;
  }
  return nullptr;
}

void SetScale(GameObject& go, float s) { go.transform().SetLocalScale(Vec3(s, s, s)); }

}  // namespace

Engine::AnimationClipPtr PlayerStart() {
  static auto clip = Clip("START", 0.7f, [](GameObject& planes, float t) {
    float k = EaseOut(Clamp01(t / 0.7f));
    // At k = 0 the plane is 3.5 behind and 0.8 below its place at 0.4 of its size; k = 1 gives
    // exactly the rest pose.
    planes.transform().SetLocalPosition(Vec3(0, -0.8f * (1 - k), -3.5f * (1 - k)));
    SetScale(planes, 0.4f + 0.6f * k);
  });
  return clip;
}

Engine::AnimationClipPtr PlayerExplode() {
  static auto clip = Clip("EXPLODE", 0.4f, [](GameObject& planes, float t) {
    // Both branches give 1.6 at 0.08 s, so the swell runs into the shrink without a jump; at 0.24
    // s the scale is 0.8 and at 0.4 s zero.
    float s = t < 0.08f ? 1 + 0.6f * (t / 0.08f) : 1.6f * (1 - Clamp01((t - 0.08f) / 0.32f));
    SetScale(planes, s);
    planes.transform().SetLocalRotation(Engine::Math::AngleAxis(720 * t, Vec3(0, 0, 1)));
  });
  return clip;
}

Engine::AnimationClipPtr PlayerRevive() {
  static auto clip = Clip("Revive", 1.0f, [](GameObject& planes, float t) {
    // The explode clip ends rolled by 720 * 0.4 = 288 degrees, so rotation and position are put
    // back before the plane grows again.
    planes.transform().SetLocalRotation(Engine::Math::Identity());
    planes.transform().SetLocalPosition(Vec3(0, 0, 0));
    float grow = EaseOut(Clamp01(t / 0.3f));
    // Blinks while it settles, so the player sees the revived plane.
    bool blink = t < 1.0f && static_cast<int>(t * 12) % 2 == 1;
    // Time is cut into twelfths of a second and the odd ones show 60% of the size: t = 0.1 falls
    // in slot 1, small, t = 0.2 in slot 2, full.
    SetScale(planes, blink ? 0.6f * grow : grow);
  });
  return clip;
}

void BankWithDrag(Engine::Animator& animator, float dt) {
  auto* go = animator.gameObject();
  float want = std::clamp(-animator.GetFloat("Vertical") * 6.0f, -40.0f, 40.0f);
  Vec3 e = go->transform().localEulerAngles();
  float now = e.z;
  if (now > 180) now -= 360;
  float k = std::min(1.0f, dt * 8);
  float bank = now + (want - now) * k;
  go->transform().SetLocalEulerAngles(Vec3(e.x, e.y, bank));
}

Engine::AnimationClipPtr CanvasGameStart() {
  static auto clip = Clip("GameStart", 0.45f, [](GameObject& canvas, float t) {
    // The HUD drops in from above the screen as the menu leaves.
    GameObject* hud = FindDeep(canvas, "Game");
    auto* rt = hud ? hud->GetComponent<Engine::Ui::RectTransform>() : nullptr;
    if (!rt) return;
    float k = EaseOut(Clamp01(t / 0.45f));
    rt->anchoredPosition.y = -160 * (1 - k);
  });
  return clip;
}

Engine::AnimationClipPtr CanvasGameOver() {
  // The canvas plays one clip at a time, and a ring's point counted in the step of the crash pops
  // the score over this one: the flash therefore fades on a player of its own, started here.
  static auto clip = Clip("GameOver", 0.6f, [](GameObject& canvas, float t) {
    // Only the sample at time zero acts; without this test later samples would restart the fade
    // again and again.
    if (t > 0) return;
    if (GameObject* flash = FindDeep(canvas, "Flash")) {
      if (auto* player = flash->GetComponent<Engine::ClipPlayer>()) player->Play("Fade");
      FlashFade()->sample(*flash, 0);
    }
  });
  return clip;
}

Engine::AnimationClipPtr FlashFade() {
  static auto clip = Clip("Fade", 0.6f, [](GameObject& flash, float t) {
    // Hides the object at the clip's end, and shows it again when a new fade samples time zero.
    flash.SetActive(t < 0.6f);
    if (auto* img = flash.GetComponent<Engine::Ui::Image>()) img->color.a = 0.7f * (1 - Clamp01(t / 0.6f));
  });
  return clip;
}

Engine::AnimationClipPtr GemTake() {
  static auto clip = Clip("Take", 0.3f, [](GameObject& pickup, float t) {
    float u = Clamp01(t / 0.3f);
    // Grows to 1.8 at u = 0.4, which is 0.12 s, then shrinks from that same 1.8 to zero.
    SetScale(pickup, u < 0.4f ? 1 + 2 * u : 1.8f * (1 - (u - 0.4f) / 0.6f));
  });
  return clip;
}

}  // namespace Korvanta::Content::Clips
