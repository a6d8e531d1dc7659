#pragma once
// How many requests one key (a player, an address) may make: a bucket of `burst` that refills at
// `perMinute`. Kept in each board process's memory: with several processes behind one address a
// client may get that many times the rate, which is enough to stop a flood and keeps the
// processes free of shared state.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <mutex>
#include <string>
#include <unordered_map>

namespace Board {

struct RateRule {
  double perMinute = 0;  // 0: no limit
  double burst = 1;
};

class RateLimiter {
 public:
  using Clock = std::chrono::steady_clock;

  explicit RateLimiter(RateRule rule) : rule_(rule) {}

  // 0 when the request may go ahead (and is counted); otherwise the whole seconds to wait.
  int Take(const std::string& key, Clock::time_point now = Clock::now()) {
    if (rule_.perMinute <= 0) return 0;
    const double perSecond = rule_.perMinute / 60.0;
    std::lock_guard lock(mutex_);
    if (buckets_.size() > kMaxKeys) Forget(now);
    auto [it, fresh] = buckets_.try_emplace(key, Bucket{rule_.burst, now});
    Bucket& b = it->second;
    if (!fresh) {
      const double seconds = std::chrono::duration<double>(now - b.at).count();
      b.tokens = std::min(rule_.burst, b.tokens + seconds * perSecond);
      b.at = now;
    }
    if (b.tokens >= 1.0) {
      b.tokens -= 1.0;
      return 0;
    }
    return std::max(1, static_cast<int>(std::ceil((1.0 - b.tokens) / perSecond)));
  }

 private:
  struct Bucket {
    double tokens;
    Clock::time_point at;
  };
  static constexpr std::size_t kMaxKeys = 100000;

  // Full buckets say nothing a fresh one would not: dropping them bounds the memory.
  void Forget(Clock::time_point now) {
    const double perSecond = rule_.perMinute / 60.0;
    for (auto it = buckets_.begin(); it != buckets_.end();) {
      const double seconds = std::chrono::duration<double>(now - it->second.at).count();
      if (it->second.tokens + seconds * perSecond >= rule_.burst)
        it = buckets_.erase(it);
      else
        ++it;
    }
  }

  RateRule rule_;
  std::mutex mutex_;
  std::unordered_map<std::string, Bucket> buckets_;
};

}  // namespace Board
