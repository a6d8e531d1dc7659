#include "run/daily/DailyFlight.h"

#include <cmath>
#include <utility>

namespace Korvanta::Daily {

DailyFlight::DailyFlight(const DailyDate& date, uint8_t plane) : stream_(DaySeed(date)) {
  record_.date = date;
  record_.plane = plane;
}

DailyFlight::DailyFlight(DailyRecord record)
    : record_(std::move(record)), replaying_(true), stream_(DaySeed(record_.date)) {}

float DailyFlight::TakeStepRoll() {
  int units = 0;
  if (replaying_) {
    if (step_ < record_.inputs.size()) units = record_.inputs[step_];
  } else {
    const float whole = std::floor(pendingRoll_ / kRollUnit + 0.5f);
    units = whole > kMaxRollUnits ? kMaxRollUnits : (whole < -kMaxRollUnits ? -kMaxRollUnits : static_cast<int>(whole));
    pendingRoll_ -= static_cast<float>(units) * kRollUnit;
    record_.inputs.push_back(static_cast<int16_t>(units));
  }
  ++step_;
  return static_cast<float>(units) * kRollUnit;
}

DailyRecord DailyFlight::Record() const {
  DailyRecord r = record_;
  r.score = static_cast<uint32_t>(score_);
  return r;
}

}  // namespace Korvanta::Daily
