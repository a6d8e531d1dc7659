#pragma once
// The attribution client: events are built from event tokens (six lower-case letters or
// digits, deployment values) and tracked into the local event log.

#include <memory>
#include <string>
#include <string_view>

namespace Engine {

class EventLog;

class AttributionClient {
 public:
  explicit AttributionClient(std::shared_ptr<EventLog> log);
  // Returns whether the event was tracked: a malformed token is refused (and said so once).
  bool TrackEvent(std::string_view eventToken);
  [[nodiscard]] int tracked() const { return tracked_; }
  [[nodiscard]] int refused() const { return refused_; }

 private:
  std::shared_ptr<EventLog> log_;
  int tracked_ = 0;
  int refused_ = 0;
};

}  // namespace Engine
