#pragma once
// A burst of sparks from the centre of a UI element: a level-up, a purchase, an opened chest.
// The sparks are a few small images of the shared atlas (no extra draw call), flung outwards,
// falling and fading over well under a second. Their spread comes from a fixed pattern and a
// seed of the burst's own, never from the game's random source, so a burst changes no run.

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace Korvanta::Content {

class Burst : public Engine::Component {
 public:
  Burst() : Component(Engine::kUpdate) {}

  // A burst of `count` sparks under `element`, made at the first Play, and returns it.
  static Burst* Add(Engine::World& w, Engine::GameObject* element, int count, Engine::Color color,
                    const std::string& sprite = "star", float size = 14, float reach = 150);

  float duration = 0.8f;  // seconds
  float reach = 150;      // points the fastest spark travels
  float gravity = 260;    // points per second squared, downwards

  // Starts it again from the centre; does nothing while the element is hidden.
  void Play();
  [[nodiscard]] bool playing() const { return playing_; }
  [[nodiscard]] int plays() const { return plays_; }
  [[nodiscard]] const std::vector<Engine::GameObject*>& sparks() const { return sparks_; }

  void Update() override;

 private:
  void Pose(float t);
  void MakeSparks();

  std::vector<Engine::GameObject*> sparks_;
  std::vector<Engine::Vec2> velocity_;
  Engine::Color color_{1, 1, 1, 1};
  int count_ = 0;
  std::string sprite_;
  float size_ = 14;
  bool made_ = false;
  bool playing_ = false;
  int plays_ = 0;
  float t_ = 0;
};

}  // namespace Korvanta::Content
