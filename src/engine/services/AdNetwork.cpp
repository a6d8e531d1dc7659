#include "engine/services/AdNetwork.h"

#include "engine/World.h"

namespace Engine {

void AdNetwork::Update(float) { DeliverReported(); }

void AdNetwork::AttachTo(World& world) {
  world_ = &world;
  worldAlive_ = world.aliveToken();
  std::weak_ptr<AdNetwork> weak = weak_from_this();
  World* w = &world;
  world.preUpdate.push_back([weak, w] {
    auto network = weak.lock();
    if (!network) {
      // A network that is gone shows nothing.
      w->HoldTime(kTimeHold, false);
      return;
    }
    // Follows the network into a world made after the advertisement opened.
    w->HoldTime(kTimeHold, network->fullScreen_);
    // Attached twice to the same world (a second ad service after the first was destroyed):
    // still one update per frame.
    if (network->lastWorld_ == w && network->lastFrame_ == w->time().frameCount) return;
    network->lastWorld_ = w;
    network->lastFrame_ = w->time().frameCount;
    network->Update(w->time().unscaledDeltaTime);
  });
  OnAttached(world);
}

void AdNetwork::SetFullScreen(bool shown) {
  fullScreen_ = shown;
  if (world_ && !worldAlive_.expired()) world_->HoldTime(kTimeHold, shown);
}

void AdNetwork::Report(std::function<void()> raise) {
  std::lock_guard lock(mutex_);
  reported_.push_back(std::move(raise));
}

size_t AdNetwork::pendingNotifications() {
  std::lock_guard lock(mutex_);
  return reported_.size();
}

void AdNetwork::DeliverReported() {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(mutex_);
    batch.swap(reported_);
  }
  // What a handler makes the network report goes to the next frame, after this batch.
  for (auto& raise : batch) raise();
}

}  // namespace Engine
