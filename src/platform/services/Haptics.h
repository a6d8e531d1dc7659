#pragma once
// Haptic feedback: a light-impact pulse. The browser's vibration on the web; elsewhere there is
// no motor, so the pulse is only counted.

namespace Engine {

class Haptics {
 public:
  void LightImpact();
  [[nodiscard]] int pulses() const { return pulses_; }
  bool enabled = true;

 private:
  int pulses_ = 0;
};

}  // namespace Engine
