#pragma once
// The feel of the drag: the roll a finger's travel gives, and the steps the settings screen
// offers around it. The Game scene steers with the stored step, the settings screen changes it.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "core/Settings.h"
#include "stored/StoredKeys.h"

namespace Korvanta::Content::Tuning {

// Roll feel: "Mouse X" is points times this, and the controller rolls 35 degrees per unit, so a
// drag across the whole width of a portrait screen (360 points) rolls the plane one turn and one
// wall's width (30 degrees) takes 30 points, about 5 mm of finger travel on a phone: 1/35, the
// default of the stored setting that holds the one chosen in the settings (stored/StoredKeys.h).
inline constexpr float kDragSensitivity = StoredKeys::kDragSensitivity.FloatFallback();
// The settings' steps, in percent of the default: half to twice the default's roll.
inline constexpr std::array<int, 9> kDragSteps{50, 60, 70, 85, 100, 120, 140, 170, 200};
inline constexpr int kDefaultDragStep = 4;

inline float DragSensitivityOfStep(int step) {
  step = std::clamp(step, 0, static_cast<int>(kDragSteps.size()) - 1);
  return kDragSensitivity * static_cast<float>(kDragSteps[static_cast<size_t>(step)]) / 100;
}

// The step a stored sensitivity reads as: the nearest one, so whatever is stored the plane stays
// steerable. Zero or less reads as the weakest step, an endless or huge value as the strongest,
// and a value that is not a number as the default.
inline int DragStepOf(float stored) {
  const int last = static_cast<int>(kDragSteps.size()) - 1;
  if (std::isnan(stored)) return kDefaultDragStep;
  if (stored >= DragSensitivityOfStep(last)) return last;
  int best = 0;
  for (int i = 1; i <= last; ++i)
    if (std::fabs(stored - DragSensitivityOfStep(i)) < std::fabs(stored - DragSensitivityOfStep(best))) best = i;
  return best;
}

// The step the stored drag sensitivity reads as, the default's where none is stored: what the
// scene steers with and the settings screen shows.
inline int StoredDragStep(const Engine::SettingsStore& store) {
  return DragStepOf(store.GetFloat(StoredKeys::kDragSensitivity.name, kDragSensitivity));
}

}  // namespace Korvanta::Content::Tuning
