#pragma once
// The analytics client: an initialisation and progression events (a status, two strings and a
// score), written to the local event log. Tests put a recording client in its place
// (Services::InstallAnalytics).

#include <memory>
#include <string>
#include <string_view>

namespace Engine {

class EventLog;

enum class ProgressionStatus { Start, Complete, Fail };

class AnalyticsClient {
 public:
  explicit AnalyticsClient(std::shared_ptr<EventLog> log);
  virtual ~AnalyticsClient() = default;
  AnalyticsClient(const AnalyticsClient&) = delete;
  AnalyticsClient& operator=(const AnalyticsClient&) = delete;
  // Starts the client once; later calls change nothing.
  virtual void Initialize();
  virtual void AddProgressionEvent(ProgressionStatus status, std::string_view progression01,
                                   std::string_view progression02, int score);
  [[nodiscard]] bool initialized() const { return initialized_; }
  [[nodiscard]] int progressionEvents() const { return progressionEvents_; }
  [[nodiscard]] EventLog& log() const { return *log_; }

 private:
  std::shared_ptr<EventLog> log_;
  bool initialized_ = false;
  int progressionEvents_ = 0;
};

}  // namespace Engine
