#pragma once
// Shows one entry of a list, chosen at random when the scene starts.

#include <string>
#include <vector>

#include "engine/Component.h"

namespace Korvanta {

class KRVRandomText : public Engine::Component {
 public:
  std::vector<std::string> textList;
  void Start() override;
};

}  // namespace Korvanta
