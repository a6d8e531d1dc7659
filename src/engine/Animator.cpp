#include "engine/Animator.h"

#include "engine/GameObject.h"
#include "engine/World.h"

namespace Engine {

void Animator::SetTrigger(const std::string& name) {
  ++triggerCounts_[name];
  lastTrigger_ = name;
  auto it = clips.find(name);
  if (it == clips.end()) return;
  playing_ = it->second;
  t_ = 0;
  if (playing_ && playing_->sample) playing_->sample(*gameObject(), 0);
}

void Animator::ResetTrigger(const std::string& name) { triggerCounts_.erase(name); }

float Animator::GetFloat(const std::string& name) const {
  auto it = floats_.find(name);
  return it == floats_.end() ? 0 : it->second;
}

int Animator::TriggerCount(const std::string& name) const {
  auto it = triggerCounts_.find(name);
  return it == triggerCounts_.end() ? 0 : it->second;
}

void Animator::OnEnable() {}

void Animator::Update() {
  float dt = world().deltaTime() * speed;
  if (onUpdate) onUpdate(*this, dt);
  if (!playing_) return;
  t_ += dt;
  if (playing_->loop && playing_->length > 0) {
    while (t_ > playing_->length) t_ -= playing_->length;
  }
  float t = t_ > playing_->length ? playing_->length : t_;
  auto clip = playing_;  // the sample may trigger another clip
  if (clip->sample) clip->sample(*gameObject(), t);
  if (!clip->loop && t_ >= clip->length && playing_ == clip) playing_.reset();
}

bool ClipPlayer::Play(const std::string& name) {
  auto it = clips_.find(name);
  if (it == clips_.end()) return false;
  playing_ = it->second;
  playingName_ = name;
  t_ = 0;
  return true;
}

void ClipPlayer::Update() {
  if (!playing_) return;
  t_ += world().deltaTime();
  float t = t_ > playing_->length ? playing_->length : t_;
  if (playing_->sample) playing_->sample(*gameObject(), t);
  if (t_ >= playing_->length) {
    playing_.reset();
    playingName_.clear();
  }
}

}  // namespace Engine
