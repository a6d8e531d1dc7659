#pragma once
// The debug log: one line per call. Warnings go to standard error; the chatter of Log (every
// notification of the ad network, …) only when asked for (--verbose, ?debug=1 on the page),
// with a prefix that says what it is. A sink, installed by tests, takes every line.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine::Debug {

enum class Level { Log, Warning };
using Sink = std::function<void(Level level, std::string_view line)>;

void Log(std::string_view line);
// Something a maintainer should see (bad configuration, a file that cannot be written).
void Warning(std::string_view line);
// nullptr goes back to standard error.
void SetSink(Sink sink);
// Whether Log lines reach standard error (off by default).
void SetVerbose(bool verbose);
[[nodiscard]] bool Verbose();

// Keeps every line written while it lives and puts the previous sink back afterwards. The log
// is the process's, not a world's: a capture hears the lines of every world in the process.
class Capture {
 public:
  Capture();
  ~Capture();
  Capture(const Capture&) = delete;
  Capture& operator=(const Capture&) = delete;
  std::vector<std::string> logs;
  std::vector<std::string> warnings;
  [[nodiscard]] int Count(std::string_view line) const;

 private:
  Sink previous_;
};

}  // namespace Engine::Debug
