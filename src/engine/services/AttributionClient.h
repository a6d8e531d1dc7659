#pragma once
// The attribution client: events are built from event tokens (six lower-case letters or
// digits, deployment values) and tracked into the local event log. Tests put a recording client in
// its place (Services::InstallAttribution).

#include <memory>
#include <string>
#include <string_view>

namespace Engine {

class EventLog;

class AttributionClient {
 public:
  explicit AttributionClient(std::shared_ptr<EventLog> log);
  virtual ~AttributionClient() = default;
  AttributionClient(const AttributionClient&) = delete;
  AttributionClient& operator=(const AttributionClient&) = delete;
  // Returns whether the event was tracked: a malformed token is refused (and said so once).
  virtual bool TrackEvent(std::string_view eventToken);
  [[nodiscard]] int tracked() const { return tracked_; }
  [[nodiscard]] int refused() const { return refused_; }

 private:
  std::shared_ptr<EventLog> log_;
  int tracked_ = 0;
  int refused_ = 0;
};

}  // namespace Engine
