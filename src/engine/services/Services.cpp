#include "engine/services/Services.h"

#include <algorithm>

#include "engine/PerWorld.h"
#include "engine/services/DebugLog.h"
#include "engine/services/LocalAdNetwork.h"
#include "engine/services/LocalAdOverlay.h"

namespace Engine::Services {
namespace {
std::shared_ptr<LocalAdNetwork> WithOverlay(std::shared_ptr<LocalAdNetwork> network) {
  network->presenter = &LocalAdOverlay::Attach;
  return network;
}

struct State {
  ServiceConfig config;
  std::shared_ptr<EventLog> log = EventLog::InMemory();
  std::shared_ptr<AdNetwork> ads = WithOverlay(std::make_shared<LocalAdNetwork>());
  std::unique_ptr<AnalyticsClient> analytics = std::make_unique<AnalyticsClient>(log);
  std::unique_ptr<AttributionClient> attribution = std::make_unique<AttributionClient>(log);
  std::unique_ptr<Haptics> haptics = std::make_unique<Haptics>();
  std::unique_ptr<HttpClient> http = std::make_unique<NoHttpClient>();
  bool httpHooked = false;
};
const PerWorld<State> states;
State& S(World& world) { return states(world); }
// Keys under these prefixes belong to the services here, so an unknown one is a typo.
constexpr const char* kOwnedPrefixes[] = {"ads.", "attribution.", "board.", "haptics."};
}  // namespace

AdNetwork& Ads(World& world) { return *S(world).ads; }
std::shared_ptr<AdNetwork> AdsPtr(World& world) { return S(world).ads; }
AnalyticsClient& Analytics(World& world) { return *S(world).analytics; }
AttributionClient& Attribution(World& world) { return *S(world).attribution; }
Haptics& Haptic(World& world) { return *S(world).haptics; }
const ServiceConfig& Config(World& world) { return S(world).config; }
EventLog& Log(World& world) { return *S(world).log; }
HttpClient& Http(World& world) {
  auto& s = S(world);
  if (!s.httpHooked) {
    s.httpHooked = true;
    // Through the state each frame, so that a client installed later is the one delivered.
    world.preUpdate.push_back([&world] { S(world).http->Deliver(); });
  }
  return *s.http;
}

const std::vector<std::string>& KnownKeys() {
  static const std::vector<std::string> keys{"ads.androidAppKey",
                                             "ads.iosAppKey",
                                             "ads.loadSeconds",
                                             "ads.fillRate",
                                             "ads.retrySeconds",
                                             "ads.rewardedSeconds",
                                             "ads.interstitialSeconds",
                                             "ads.failure",
                                             "ads.rewarded.failure",
                                             "ads.interstitial.failure",
                                             "ads.banner.failure",
                                             "attribution.level5Token",
                                             "attribution.level15Token",
                                             "haptics.enabled",
                                             "board.url"};
  return keys;
}

std::vector<std::string> Configure(World& world, Setup setup) {
  std::vector<std::string> problems;
  auto& s = S(world);
  s.config = std::move(setup.config);
  for (const auto& entry : s.config.values()) {
    const std::string& key = entry.first;
    bool owned = std::any_of(std::begin(kOwnedPrefixes), std::end(kOwnedPrefixes),
                             [&](const char* p) { return key.rfind(p, 0) == 0; });
    if (owned && std::find(KnownKeys().begin(), KnownKeys().end(), key) == KnownKeys().end())
      problems.push_back("unknown key " + key + " (misspelt?)");
  }
  for (const char* key : {"attribution.level5Token", "attribution.level15Token"}) {
    auto token = s.config.Find(key);
    if (!token)
      problems.push_back(std::string(key) + " is not configured; that attribution event is not sent");
    else if (!IsEventToken(*token))
      problems.push_back(std::string(key) + " is not six lower-case letters or digits");
  }
  if (auto board = s.config.Find("board.url"); board && !board->empty()) {
    std::string why;
    if (!ParseHttpAddress(*board, &why)) problems.push_back("board.url: " + why + "; the game runs without the board");
  }
  auto adSettings = LocalAdSettings::FromConfig(s.config, &problems);
  s.ads = WithOverlay(std::make_shared<LocalAdNetwork>(adSettings, setup.seed ^ 0x9e3779b97f4a7c15ull));
  s.haptics = std::make_unique<Haptics>();
  s.haptics->enabled = s.config.GetBool("haptics.enabled", true, &problems);

  if (setup.eventLogPath.empty())
    s.log = EventLog::InMemory();
  else if (setup.eventLogPath == "console")
    s.log = EventLog::ToConsole();
  else
    s.log = EventLog::ToFile(setup.eventLogPath);
  s.analytics = std::make_unique<AnalyticsClient>(s.log);
  s.attribution = std::make_unique<AttributionClient>(s.log);

  for (auto& p : problems) Debug::Warning("configuration: " + p);
  return problems;
}

void Reset(World& world) {
  const bool hooked = S(world).httpHooked;
  S(world) = State{};
  S(world).httpHooked = hooked;
}

void InstallAds(World& world, std::shared_ptr<AdNetwork> network) { S(world).ads = std::move(network); }

void InstallAnalytics(World& world, std::unique_ptr<AnalyticsClient> client) { S(world).analytics = std::move(client); }
void InstallAttribution(World& world, std::unique_ptr<AttributionClient> client) {
  S(world).attribution = std::move(client);
}
void InstallHaptics(World& world, std::unique_ptr<Haptics> haptics) { S(world).haptics = std::move(haptics); }
void InstallHttp(World& world, std::unique_ptr<HttpClient> client) {
  Http(world);  // hooks the delivery
  S(world).http = std::move(client);
}

void InstallLog(World& world, std::shared_ptr<EventLog> log) {
  auto& s = S(world);
  s.log = std::move(log);
  s.analytics = std::make_unique<AnalyticsClient>(s.log);
  s.attribution = std::make_unique<AttributionClient>(s.log);
}

std::string EventLogPathFor(const std::string& settingsPath) {
  if (settingsPath.empty() || settingsPath == ":memory:") return {};
  auto slash = settingsPath.find_last_of('/');
  auto dot = settingsPath.find_last_of('.');
  std::string stem = (dot != std::string::npos && (slash == std::string::npos || dot > slash + 1))
                         ? settingsPath.substr(0, dot)
                         : settingsPath;
  return stem + ".events.jsonl";
}

}  // namespace Engine::Services
