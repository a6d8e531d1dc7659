#pragma once
// Bounds how many replays run at once (`workers`, one per core by default) and how many may wait
// for one (`queue`). A request that finds both full is turned away at once (503 with
// Retry-After) instead of queueing without end; under a flood the board stays quick for reads.

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>

namespace Board {

class VerifyPool {
 public:
  VerifyPool(int workers, int queue) : workers_(workers < 1 ? 1 : workers), queue_(queue < 0 ? 0 : queue) {}

  // Held while one replay runs.
  class Slot {
   public:
    explicit Slot(VerifyPool& p) : pool_(&p) {}
    Slot(Slot&& o) noexcept : pool_(o.pool_) { o.pool_ = nullptr; }
    Slot(const Slot&) = delete;
    Slot& operator=(const Slot&) = delete;
    Slot& operator=(Slot&&) = delete;
    ~Slot() {
      if (pool_) pool_->Leave();
    }

   private:
    VerifyPool* pool_;
  };

  // Waits for a free worker, at most `wait`, if there is room to wait; nothing when there is
  // none or no worker came free in time (slow replays on a starved machine: the client would have
  // given up, and its thread is better spent on the next request).
  std::optional<Slot> Enter(std::chrono::milliseconds wait = std::chrono::hours(1)) {
    std::unique_lock lock(mutex_);
    if (running_ + waiting_ >= workers_ + queue_) return std::nullopt;
    ++waiting_;
    const bool got = free_.wait_for(lock, wait, [&] { return running_ < workers_; });
    --waiting_;
    if (!got) return std::nullopt;
    ++running_;
    return Slot(*this);
  }

 private:
  void Leave() {
    {
      std::lock_guard lock(mutex_);
      --running_;
    }
    free_.notify_one();
  }

  const int workers_;
  const int queue_;
  int running_ = 0;
  int waiting_ = 0;
  std::mutex mutex_;
  std::condition_variable free_;
};

}  // namespace Board
