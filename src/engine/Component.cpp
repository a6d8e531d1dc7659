#include "engine/Component.h"

#include "engine/GameObject.h"
#include "engine/World.h"

namespace Engine {

Component::~Component() = default;

Transform& Component::transform() const { return gameObject_->transform(); }
World& Component::world() const { return gameObject_->world(); }

void Component::SetEnabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  if (gameObject_) gameObject_->world().SetComponentEnabled(this, value);
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroyed_ && gameObject_ && gameObject_->activeInHierarchy();
}

RoutineId Component::StartRoutine(Routine routine) { return world().StartRoutine(this, std::move(routine)); }
void Component::StopRoutine(RoutineId id) { world().StopRoutine(id); }
void Component::StopAllRoutines() { world().StopRoutines(this); }
void Component::Invoke(std::function<void()> fn, float delay) { world().AddTimer(this, std::move(fn), delay, -1); }
void Component::InvokeRepeating(std::function<void()> fn, float delay, float rate) {
  world().AddTimer(this, std::move(fn), delay, rate);
}
void Component::CancelInvoke() { world().CancelTimers(this); }
bool Component::IsInvoking() const { return world().PendingTimers(this) > 0; }

}  // namespace Engine
