#pragma once
// Analytics, attribution and haptics that record what the game asks of them, put in place of the
// real ones of a world through Engine::Services. The world (or Services::Reset, or Configure)
// takes them out again; do that before the record goes away.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/Services.h"

struct ServiceCalls {
  int analyticsStarts = 0;
  std::vector<Engine::ProgressionStatus> progressions;
  std::vector<std::string> tracked;  // attribution tokens, as given
  int lightImpacts = 0;
  int heavyImpacts = 0;

  void Install(Engine::World& world) {
    Engine::Services::InstallAnalytics(world, std::make_unique<Analytics>(*this));
    Engine::Services::InstallAttribution(world, std::make_unique<Attribution>(*this));
    Engine::Services::InstallHaptics(world, std::make_unique<Haptics>(*this));
  }

 private:
  struct Analytics : Engine::AnalyticsClient {
    explicit Analytics(ServiceCalls& calls) : AnalyticsClient(Engine::EventLog::InMemory()), calls(calls) {}
    void Initialize() override { ++calls.analyticsStarts; }
    void AddProgressionEvent(Engine::ProgressionStatus status, std::string_view, std::string_view, int) override {
      calls.progressions.push_back(status);
    }
    ServiceCalls& calls;
  };
  struct Attribution : Engine::AttributionClient {
    explicit Attribution(ServiceCalls& calls) : AttributionClient(Engine::EventLog::InMemory()), calls(calls) {}
    bool TrackEvent(std::string_view token) override {
      calls.tracked.emplace_back(token);
      return true;
    }
    ServiceCalls& calls;
  };
  struct Haptics : Engine::Haptics {
    explicit Haptics(ServiceCalls& calls) : calls(calls) {}
    void LightImpact() override { ++calls.lightImpacts; }
    void HeavyImpact() override { ++calls.heavyImpacts; }
    ServiceCalls& calls;
  };
};
