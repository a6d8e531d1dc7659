#pragma once
// The sample values the demo scene shows on its screens, as its texts print them. The scene test
// and the dump of the real program both check against this one table.

namespace DemoSamples {

inline constexpr const char* kMenuLevel = "Level 5";
inline constexpr const char* kGems = "5";
inline constexpr const char* kHighScore = "205";
inline constexpr const char* kRunScore = "5";
inline constexpr const char* kLevelCurrent = "20";
inline constexpr const char* kLevelNext = "21";
inline constexpr const char* kFinalScore = "9000";
inline constexpr const char* kFinalGems = "2";
inline constexpr const char* kBestPrize = "Best prize:40";
inline constexpr const char* kPicksLeft = "3 Picks left";
inline constexpr int kReviveSeconds = 5;
inline constexpr int kCtaSeconds = 5;
inline constexpr float kProgressStart = 0.5f;
inline constexpr float kProgressEnd = 0.75f;

}  // namespace DemoSamples
