#pragma once
// Every few seconds checks whether the main camera has flown past this object by more than a
// set distance along Z, and then destroys the object.

#include "engine/Component.h"

namespace Korvanta {

class KRVDestroyAfterDistance : public Engine::Component {
 public:
  float destroyAfterDistance = 10;  // world units behind the camera
  float checkTime = 5;              // seconds before the first check and between checks

  void Start() override;
  void CheckDistance();

  KRV_MESSAGES(KRVDestroyAfterDistance, KRV_MESSAGE(KRVDestroyAfterDistance, CheckDistance))
};

}  // namespace Korvanta
