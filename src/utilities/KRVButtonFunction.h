#pragma once
// A button that sends a named message, with an integer, to a target object.
// A building block for scenes to come: no scene uses it yet; its tests pin what it does.

#include <cstdint>
#include <string>

#include "engine/Component.h"

namespace Korvanta {

class KRVButtonFunction : public Engine::Component {
 public:
  std::string targetTag = "GameController";
  Engine::Weak<Engine::GameObject> targetObject;  // none: the first object tagged targetTag
  std::string mouseDownFunction = "ChangeLane";
  int32_t parameter = 0;

  void Start() override;
  void ExecuteMouseDown();

  KRV_MESSAGES(KRVButtonFunction, KRV_MESSAGE(KRVButtonFunction, ExecuteMouseDown))
};

}  // namespace Korvanta
