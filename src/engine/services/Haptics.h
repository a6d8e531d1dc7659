#pragma once
// Haptic feedback: a light-impact pulse, and a heavy one for a crash. The browser's vibration on the web; elsewhere
// there is no motor, so the pulse is only counted. Tests put a recording one in its place (Services::InstallHaptics).

namespace Engine {

class Haptics {
 public:
  Haptics() = default;
  virtual ~Haptics() = default;
  Haptics(const Haptics&) = delete;
  Haptics& operator=(const Haptics&) = delete;
  virtual void LightImpact();
  // A crash: longer and stronger than a point's pulse, in two beats, so it is felt as different.
  virtual void HeavyImpact();
  [[nodiscard]] int pulses() const { return pulses_; }
  [[nodiscard]] int heavyPulses() const { return heavyPulses_; }
  bool enabled = true;

 private:
  int pulses_ = 0;
  int heavyPulses_ = 0;
};

}  // namespace Engine
