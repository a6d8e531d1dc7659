#pragma once
// The best try of the day flying beside the player: a translucent copy of the plane on a rig of
// its own, stepped with the run (one recorded input per physics step of the try), drawn a little
// behind the player's plane. It has no collider and touches nothing of the run. While it flies
// it has passed the same rings as the player (everyone flies at one speed); once its try is over
// it stays behind, and the HUD tells how the player stands against its score.

#include <memory>
#include <string>

#include "engine/Component.h"
#include "run/daily/DailyRecord.h"
#include "run/daily/GhostFlight.h"

namespace Engine::Ui {
class Text;
}

namespace Korvanta {

class KRVGameController;

class DailyGhost : public Engine::Component {
 public:
  DailyGhost() : Component(Engine::kFixedUpdate) {}

  // Set by the controller before the ghost wakes.
  KRVGameController* controller = nullptr;
  Engine::GameObject* plane = nullptr;   // the copy of the plane, a child of the ghost's object
  Engine::Ui::Text* scoreGap = nullptr;  // small, near the top of the HUD
  float zBehind = 0.8f;                  // drawn this far behind the player's plane
  Engine::Vec3 seat{0, 0, 0};            // the plane's place on its rig, as the player's
  std::string rival;                     // the name of whose try it flies; empty: the own best

  void Fly(Daily::DailyRecord record, float moveSpeed, float targetSpeed, float offsetToTargetSpeed);
  void FixedUpdate() override;
  [[nodiscard]] const Daily::GhostFlight* flight() const { return flight_.get(); }

 private:
  void ShowGap();

  std::unique_ptr<Daily::DailyRecord> record_;
  std::unique_ptr<Daily::GhostFlight> flight_;
  int shownGap_ = -1000000;
};

}  // namespace Korvanta
