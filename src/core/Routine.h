#pragma once
// A resumable routine started on a component. It runs until it waits: a number of seconds of
// game time (a wait of 0 lasts until the next frame), the next frame, or another routine to
// end. The engine's scheduler resumes it between frames; hiding or destroying the owner's object
// ends it for good.

#include <exception>
#include <memory>
#include <utility>

#include "core/Coroutine.h"

namespace Engine {

struct WaitForSeconds {
  float seconds = 0;
};
struct WaitForNextFrame {};

class Routine {
 public:
  enum class WaitKind { None, Seconds, NextFrame, Routine };
  struct promise_type;
  using Handle = krvcoro::coroutine_handle<promise_type>;

  struct promise_type {
    WaitKind wait = WaitKind::None;
    float seconds = 0;
    Handle inner{};  // a routine this one waits for; the scheduler takes it over

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    krvcoro::suspend_always initial_suspend() noexcept { return {}; }
    krvcoro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { std::terminate(); }

    krvcoro::suspend_always await_transform(WaitForSeconds w) noexcept {
      wait = WaitKind::Seconds;
      seconds = w.seconds;
      return {};
    }
    krvcoro::suspend_always await_transform(WaitForNextFrame) noexcept {
      wait = WaitKind::NextFrame;
      return {};
    }
    krvcoro::suspend_always await_transform(Routine&& r) noexcept {
      wait = WaitKind::Routine;
      inner = r.Release();
      return {};
    }
  };

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  [[nodiscard]] bool valid() const { return static_cast<bool>(handle_); }
  Handle Release() { return std::exchange(handle_, {}); }

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_{};
};

}  // namespace Engine

// The game's code knows its routines by this name.
namespace Korvanta {
using Engine::Routine;
}  // namespace Korvanta
