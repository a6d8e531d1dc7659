#pragma once
// The outside services of the game, reached from anywhere on the main thread: the ad network,
// the analytics and attribution clients, haptics and their deployment configuration. Until
// Configure (or an Install) runs, defaults serve: the local ad network without an app key (so it
// serves nothing), clients that log in memory, and an empty configuration.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/services/AdNetwork.h"
#include "engine/services/AnalyticsClient.h"
#include "engine/services/AttributionClient.h"
#include "engine/services/EventLog.h"
#include "engine/services/Haptics.h"
#include "engine/services/ServiceConfig.h"

namespace Engine::Services {

AdNetwork& Ads();
std::shared_ptr<AdNetwork> AdsPtr();
AnalyticsClient& Analytics();
AttributionClient& Attribution();
Haptics& Haptic();
const ServiceConfig& Config();
EventLog& Log();

struct Setup {
  ServiceConfig config;
  // Where analytics and attribution write: a file path, "" to keep events in memory, or
  // "console" for standard output (the browser console on the web).
  std::string eventLogPath;
  uint64_t seed = 1;  // the local ad network's own draws (fill), apart from the game's
};
// Builds every service from the configuration. Returns the problems found (unknown keys,
// malformed values or tokens), already written as warnings.
std::vector<std::string> Configure(Setup setup);
// Back to the defaults (tests).
void Reset();

// Replace one service (tests). Configure, Reset and InstallLog replace them again.
void InstallAds(std::shared_ptr<AdNetwork> network);
void InstallAnalytics(std::unique_ptr<AnalyticsClient> client);
void InstallAttribution(std::unique_ptr<AttributionClient> client);
void InstallHaptics(std::unique_ptr<Haptics> haptics);
void InstallLog(std::shared_ptr<EventLog> log);  // new analytics and attribution clients on it

// The configuration keys every service reads, for checking a file against typos.
[[nodiscard]] const std::vector<std::string>& KnownKeys();

// The event log's place beside the settings file: "/data/k.db" gives "/data/k.events.jsonl".
[[nodiscard]] std::string EventLogPathFor(const std::string& settingsPath);

}  // namespace Engine::Services
