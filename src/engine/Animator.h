#pragma once
// Animation controllers driven by named triggers and float parameters. What a trigger does is
// scene content: a controller holds clips (short functions of time) bound to trigger names,
// and plays the clip of the last trigger. The clip player plays named clips directly.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"

namespace Engine {

struct AnimationClip {
  std::string name;
  float length = 0;  // seconds
  bool loop = false;
  // Applies the pose at time t (0..length) to the animated object.
  std::function<void(GameObject&, float t)> sample;
};
using AnimationClipPtr = std::shared_ptr<const AnimationClip>;

class Animator : public Component {
 public:
  Animator() : Component(kUpdate) {}
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  void SetFloat(const std::string& name, float value) { floats_[name] = value; }
  [[nodiscard]] float GetFloat(const std::string& name) const;
  [[nodiscard]] int TriggerCount(const std::string& name) const;
  [[nodiscard]] const std::string& lastTrigger() const { return lastTrigger_; }
  [[nodiscard]] const AnimationClip* playing() const { return playing_.get(); }

  // Scene content: the clip each trigger starts, and what a float parameter drives.
  std::map<std::string, AnimationClipPtr, std::less<>> clips;
  std::function<void(Animator&, float dt)> onUpdate;
  float speed = 1;

  void Update() override;
  void OnEnable() override;

 private:
  std::map<std::string, float, std::less<>> floats_;
  std::map<std::string, int, std::less<>> triggerCounts_;
  std::string lastTrigger_;
  AnimationClipPtr playing_;
  float t_ = 0;
};

// A simple player of named clips (the legacy kind).
class ClipPlayer : public Component {
 public:
  ClipPlayer() : Component(kUpdate) {}
  [[nodiscard]] bool HasClip(const std::string& name) const { return clips_.count(name) != 0; }
  void AddClip(const AnimationClipPtr& clip, const std::string& name) { clips_[name] = clip; }
  bool Play(const std::string& name);
  [[nodiscard]] const std::string& playingName() const { return playingName_; }
  [[nodiscard]] size_t ClipCount() const { return clips_.size(); }
  void Update() override;

 private:
  std::map<std::string, AnimationClipPtr, std::less<>> clips_;
  AnimationClipPtr playing_;
  std::string playingName_;
  float t_ = 0;
};

}  // namespace Engine
