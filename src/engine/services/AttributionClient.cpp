#include "engine/services/AttributionClient.h"

#include "engine/services/DebugLog.h"
#include "engine/services/EventLog.h"
#include "engine/services/ServiceConfig.h"

namespace Engine {

AttributionClient::AttributionClient(std::shared_ptr<EventLog> log) : log_(std::move(log)) {}

bool AttributionClient::TrackEvent(std::string_view eventToken) {
  if (!IsEventToken(eventToken)) {
    if (refused_++ == 0)
      Debug::Warning(
          "attribution: an event token is not six lower-case letters or digits; the event is not sent "
          "(check attribution.level5Token and attribution.level15Token)");
    return false;
  }
  ++tracked_;
  log_->Write(JsonLine().Add("service", "attribution").Add("event", "track").Add("token", eventToken));
  return true;
}

}  // namespace Engine
