#pragma once
// Sets its own text by the kind of device the game runs on.

#include <string>

#include "engine/Component.h"

namespace Korvanta {

class KRVTextByPlatform : public Engine::Component {
 public:
  std::string computerText = "CLICK TO START";
  std::string mobileText = "TAP TO START";
  std::string consoleText = "PRESS 'A' TO START";

  void Start() override;
};

}  // namespace Korvanta
