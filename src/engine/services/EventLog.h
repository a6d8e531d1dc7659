#pragma once
// The local log the analytics and attribution clients write: one JSON object per line, in a
// file of the data folder (next to the settings file), on the browser console on the web, or
// only in memory (tests, ":memory:" settings). Every line is flushed as it is written, so a
// process that is killed loses at most the line being written.

#include <cstdint>
#include <cstdio>
#include <deque>
#include <memory>
#include <string>
#include <string_view>

namespace Engine {

// Builds one JSON object, keys in the order added.
class JsonLine {
 public:
  JsonLine& Add(std::string_view key, std::string_view value);
  JsonLine& Add(std::string_view key, const char* value) { return Add(key, std::string_view(value)); }
  JsonLine& Add(std::string_view key, const std::string& value) { return Add(key, std::string_view(value)); }
  JsonLine& Add(std::string_view key, int64_t value);
  JsonLine& Add(std::string_view key, int value) { return Add(key, static_cast<int64_t>(value)); }
  JsonLine& Add(std::string_view key, double value);
  JsonLine& Add(std::string_view key, bool value);
  // A value that is already JSON (a list, an object).
  JsonLine& AddRaw(std::string_view key, std::string_view json);
  [[nodiscard]] std::string str() const { return body_ + "}"; }
  static std::string Quote(std::string_view text);

 private:
  void Key(std::string_view key);
  std::string body_ = "{";
};

class EventLog {
 public:
  enum class Target { Memory, File, Console };
  static std::shared_ptr<EventLog> InMemory();
  // Appends to `path`; if it cannot be opened the log says so once and keeps lines in memory.
  static std::shared_ptr<EventLog> ToFile(std::string path);
  static std::shared_ptr<EventLog> ToConsole();
  ~EventLog();
  EventLog(const EventLog&) = delete;
  EventLog& operator=(const EventLog&) = delete;

  // Adds "time" (milliseconds since 1970) and "seq" in front of the given fields.
  void Write(const JsonLine& fields);
  [[nodiscard]] Target target() const { return target_; }
  [[nodiscard]] const std::string& path() const { return path_; }
  // The most recent lines, whatever the target (at most kKeptLines).
  [[nodiscard]] const std::deque<std::string>& recent() const { return recent_; }
  [[nodiscard]] int64_t written() const { return seq_; }

  static constexpr size_t kKeptLines = 1000;
  // A file beyond this size is moved to path + ".1" (replacing an older one) before writing on.
  static constexpr long kRotateBytes = 4L << 20;

 private:
  explicit EventLog(Target target) : target_(target) {}
  void Open();
  Target target_;
  std::string path_;
  std::FILE* file_ = nullptr;
  bool warned_ = false;
  int64_t seq_ = 0;
  std::deque<std::string> recent_;
};

}  // namespace Engine
