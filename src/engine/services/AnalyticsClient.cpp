#include "engine/services/AnalyticsClient.h"

#include "engine/PlatformInfo.h"
#include "engine/services/EventLog.h"

namespace Engine {
namespace {
const char* PlatformName() {
  switch (PlatformInfo::Kind()) {
    case PlatformKind::Desktop:
      return "desktop";
    case PlatformKind::Phone:
      return "phone";
    case PlatformKind::Console:
      return "console";
    default:
      return "other";
  }
}
const char* StatusName(ProgressionStatus s) {
  switch (s) {
    case ProgressionStatus::Start:
      return "start";
    case ProgressionStatus::Complete:
      return "complete";
    default:
      return "fail";
  }
}
}  // namespace

AnalyticsClient::AnalyticsClient(std::shared_ptr<EventLog> log) : log_(std::move(log)) {}

void AnalyticsClient::Initialize() {
  // Every scene load asks; the client starts once.
  if (initialized_) return;
  initialized_ = true;
  log_->Write(JsonLine()
                  .Add("service", "analytics")
                  .Add("event", "initialize")
                  .Add("build", PlatformInfo::AppVersion())
                  .Add("platform", PlatformName()));
}

void AnalyticsClient::AddProgressionEvent(ProgressionStatus status, std::string_view progression01,
                                          std::string_view progression02, int score) {
  ++progressionEvents_;
  log_->Write(JsonLine()
                  .Add("service", "analytics")
                  .Add("event", "progression")
                  .Add("status", StatusName(status))
                  .Add("progression01", progression01)
                  .Add("progression02", progression02)
                  .Add("score", score));
}

}  // namespace Engine
