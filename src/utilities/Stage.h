#pragma once
// One selectable stage of the stage selector.

#include <cstdint>
#include <string>

namespace Korvanta {

struct Stage {
  std::string stageName;
  std::string sceneName = "Level1";  // also the prefix of its high-score key
  float highscore = 0;               // read from the stored settings at start
  int32_t starsToUnlock = 0;         // stars needed over all stages before it can start
};

}  // namespace Korvanta
