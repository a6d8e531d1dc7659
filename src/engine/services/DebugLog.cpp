#include "engine/services/DebugLog.h"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace Engine::Debug {
namespace {
// The log is the process's standard error, shared by every world; worlds on other threads (a
// replay verified beside the game) write to it too, one whole line at a time.
std::recursive_mutex writing;
Sink& CurrentSink() {
  static Sink sink;
  return sink;
}
// Set by each world's boot from its own options, read by every thread that writes.
std::atomic<bool> verbose{false};
void Write(Level level, std::string_view line) {
  std::lock_guard lock(writing);
  if (auto& sink = CurrentSink()) {
    sink(level, line);
    return;
  }
  if (level == Level::Log && !verbose.load(std::memory_order_relaxed)) return;
  std::fprintf(stderr, "%s%.*s\n", level == Level::Warning ? "warning: " : "debug: ", static_cast<int>(line.size()),
               line.data());
}
}  // namespace

void SetVerbose(bool on) { verbose.store(on, std::memory_order_relaxed); }
bool Verbose() { return verbose.load(std::memory_order_relaxed); }

void Log(std::string_view line) { Write(Level::Log, line); }
void Warning(std::string_view line) { Write(Level::Warning, line); }
void SetSink(Sink sink) {
  std::lock_guard lock(writing);
  CurrentSink() = std::move(sink);
}

Capture::Capture() {
  std::lock_guard lock(writing);
  previous_ = CurrentSink();
  CurrentSink() = [this](Level level, std::string_view line) {
    (level == Level::Warning ? warnings : logs).emplace_back(line);
  };
}
Capture::~Capture() {
  std::lock_guard lock(writing);
  CurrentSink() = std::move(previous_);
}

int Capture::Count(std::string_view line) const {
  int n = 0;
  for (auto& l : logs) n += l == line;
  return n;
}

}  // namespace Engine::Debug
