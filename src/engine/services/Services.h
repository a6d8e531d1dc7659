#pragma once
// The outside services of a world: the ad network, the analytics and attribution clients,
// haptics and their deployment configuration. Each world has its own, so that a replay verified
// beside the game (another world, perhaps on another thread) neither shows the game's ads nor
// writes to its logs. Until Configure (or an Install) runs, defaults serve: the local ad network
// without an app key (so it serves nothing), clients that log in memory, and an empty
// configuration.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/services/AdNetwork.h"
#include "engine/services/AnalyticsClient.h"
#include "engine/services/AttributionClient.h"
#include "engine/services/EventLog.h"
#include "engine/services/Haptics.h"
#include "engine/services/Http.h"
#include "engine/services/ServiceConfig.h"

namespace Engine::Services {

AdNetwork& Ads(World& world);
std::shared_ptr<AdNetwork> AdsPtr(World& world);
AnalyticsClient& Analytics(World& world);
AttributionClient& Attribution(World& world);
Haptics& Haptic(World& world);
const ServiceConfig& Config(World& world);
EventLog& Log(World& world);
// The world's HTTP client; its answers are delivered at the start of each of the world's frames.
HttpClient& Http(World& world);

struct Setup {
  ServiceConfig config;
  // Where analytics and attribution write: a file path, "" to keep events in memory, or
  // "console" for standard output (the browser console on the web).
  std::string eventLogPath;
  uint64_t seed = 1;  // the local ad network's own draws (fill), apart from the game's
};
// Builds every service from the configuration. Returns the problems found (unknown keys,
// malformed values or tokens), already written as warnings.
std::vector<std::string> Configure(World& world, Setup setup);
// Back to the defaults (tests).
void Reset(World& world);

// Replace one service (tests). Configure, Reset and InstallLog replace them again.
void InstallAds(World& world, std::shared_ptr<AdNetwork> network);
void InstallAnalytics(World& world, std::unique_ptr<AnalyticsClient> client);
void InstallAttribution(World& world, std::unique_ptr<AttributionClient> client);
void InstallHaptics(World& world, std::unique_ptr<Haptics> haptics);
// The platform's client (engine/services/http) at start-up, a fake in tests. Survives Configure.
void InstallHttp(World& world, std::unique_ptr<HttpClient> client);
// New analytics and attribution clients on this log.
void InstallLog(World& world, std::shared_ptr<EventLog> log);

// The configuration keys every service reads, for checking a file against typos.
[[nodiscard]] const std::vector<std::string>& KnownKeys();

// The event log's place beside the settings file: "/data/k.db" gives "/data/k.events.jsonl".
[[nodiscard]] std::string EventLogPathFor(const std::string& settingsPath);

}  // namespace Engine::Services
