#pragma once
// The fingerprint of a run's state that a replay of the same record must give to the bit: the
// rig's and the plane's transforms, then, in a daily flight, the score, the steps and the day's
// stream (docs/daily.md). A try's end keeps it beside its record, and the board's replay
// compares against it.

#include <cstdint>

namespace Engine {
class Transform;
}

namespace Korvanta::Daily {

class DailyFlight;

// Any of the three may be missing (a scene without a rig, the regular game): what is there counts.
[[nodiscard]] uint64_t StateHash(const Engine::Transform* rig, const Engine::Transform* plane,
                                 const DailyFlight* flight);

}  // namespace Korvanta::Daily
