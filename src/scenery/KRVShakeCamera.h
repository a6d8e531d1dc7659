#pragma once
// Shakes the main camera across its view (X and Y) with a strength that dies away frame by
// frame, then puts it back at its rest X and Y. The camera's own Z is kept every frame, so it
// can go on flying forward while it shakes. Reached by the named message "StartShake".

#include "core/Routine.h"
#include "engine/Component.h"
#include "engine/Math.h"

namespace Korvanta {

class KRVShakeCamera : public Engine::Component {
 public:
  KRVShakeCamera() : Component(Engine::kUpdate) {}

  Engine::Weak<Engine::GameObject> cameraObject;  // none: the object tagged "MainCamera"
  Engine::Vec3 cameraOrigin{0, 0, 0};
  Engine::Vec3 strength{0, 0, 0};
  Engine::Vec3 strengthDefault{0, 0, 0};
  float decay = 0.8f;
  float shakeTime = 1;
  float shakeTimeDefault = 0;
  bool playOnAwake = true;
  float delay = 0;
  bool isShaking = false;

  void Start() override;
  void Update() override;

  // Begins a shake at full strength and length, also during a shake.
  void StartShake();
  Routine WaitASec(float time);

  KRV_MESSAGES(KRVShakeCamera, KRV_MESSAGE(KRVShakeCamera, StartShake))

 private:
  Routine StartUp();
};

}  // namespace Korvanta
