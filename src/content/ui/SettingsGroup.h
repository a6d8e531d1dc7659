#pragma once
// The menu's settings popup beyond what the screen itself reports: the music that the music
// button switches, the no-ads choice, the drag sensitivity and the camera shake. Every choice is
// stored and applied at once, and again when the scene is built the next time.
// The stored music choice is the music toggle's own ("SoundVolume", 1 on, 0 off), so that the
// scenery applies it to the music before anything plays.
//
// It sits on the menu's "Settings" group (its parent is the menu) and finds its buttons under "SettingsOpen" by name:
// "Music", "NoAds", "Drag/Less", "Drag/More", "Drag/Value", "Shake" and "Ghost".

#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace Canvases {
class MainMenu;
}
namespace Korvanta {
class KRVShakeCamera;
}

namespace Korvanta::Content {

class SettingsGroup : public Engine::Component {
 public:
  // The part of the camera's own shake strength kept when the shake is reduced.
  static constexpr float kReducedShakeFactor = 0.3f;
  // Drag sensitivity steps in percent of the tuned default.
  static const std::vector<int>& DragSteps();

  Engine::Weak<Canvases::MainMenu> menu;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // The step nearest to the stored sensitivity, as an index into DragSteps().
  [[nodiscard]] int DragStep() const;
  [[nodiscard]] bool ReducedShake() const;
  // The daily flight's ghost (stored "dailyGhost", on by default).
  [[nodiscard]] bool GhostOn() const;

 private:
  void OnMusicChanged();
  void OnNoAds();
  void OnDragLess() { SetDragStep(DragStep() - 1); }
  void OnDragMore() { SetDragStep(DragStep() + 1); }
  void OnShake();
  void OnGhost();
  void SetDragStep(int step);
  void ShowDrag();
  void ShowAdsOff();
  void ApplyShake();
  Engine::GameObject* Part(const char* path) const;

  Engine::Weak<KRVShakeCamera> shake_;
  Engine::Vec3 shakeStrength_{0, 0, 0};  // the camera's own strength, before any reduction
};

}  // namespace Korvanta::Content
