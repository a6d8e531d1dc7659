#pragma once
// Cycles one object through a list of colours on a timer. Text and sprite colours change at
// once; mesh colours fade towards the present entry.
// A building block for scenes to come: no scene uses it yet; its tests pin what it does.

#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace Korvanta {

class KRVAnimateColors : public Engine::Component {
 public:
  KRVAnimateColors() : Component(Engine::kUpdate) {}

  std::vector<Engine::Color> colorList;
  int colorIndex = 0;
  bool randomStartColor = true;
  float changeTime = 1;  // seconds between steps; 0 or less stops the cycle
  float changeTimeCount = 0;
  float changeSpeed = 1;  // fading rate of mesh colours, per second
  bool isPaused = false;
  bool isLooping = true;

  void Start() override;
  void Update() override;
  void SetColor(int setValue);
  void Pause(bool pauseState) { isPaused = pauseState; }

  KRV_MESSAGES(KRVAnimateColors, KRV_MESSAGE(KRVAnimateColors, Pause))
};

}  // namespace Korvanta
