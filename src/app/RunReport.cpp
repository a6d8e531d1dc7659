#include "app/RunReport.h"

#include <cstdio>
#include <sstream>

#include "core/Numbers.h"

namespace Korvanta::App {

std::string FormatReport(const RunReport& r, bool json) {
  std::ostringstream out;
  const char* end = r.stuck ? "stuck" : (r.capped ? "cap" : "crash");
  auto list = [json](const std::vector<std::string>& names) {
    std::string s = json ? "[" : "";
    for (size_t i = 0; i < names.size(); ++i)
      s += (i ? (json ? "," : " ") : "") + (json ? "\"" + names[i] + "\"" : names[i]);
    return json ? s + "]" : (names.empty() ? std::string("none") : s);
  };
  auto flag = [](bool b) { return b ? "true" : "false"; };
  if (json) {
    out << "{\"run\":" << r.run << ",\"seed\":" << r.seed << ",\"score\":" << r.score << ",\"sections\":" << r.sections
        << ",\"gems\":" << r.gems << ",\"seconds\":" << Engine::Numbers::FormatFloat(static_cast<float>(r.gameSeconds))
        << ",\"end\":\"" << end << "\",\"series\":[";
    for (size_t i = 0; i < r.series.size(); ++i) out << (i ? "," : "") << r.series[i];
    out << "],\"revived\":" << flag(r.revived) << ",\"gems_run\":" << r.gemsRun << ",\"doubled\":" << flag(r.doubled)
        << ",\"level_before\":" << r.levelBefore << ",\"level_after\":" << r.levelAfter
        << ",\"chest_gems\":" << r.chestGems << ",\"purchases\":" << list(r.purchases)
        << ",\"granted\":" << list(r.granted) << ",\"challenge_planes\":" << list(r.challengePlanes)
        << ",\"interstitial\":" << flag(r.interstitial) << ",\"high_score\":" << r.highScore
        << ",\"total_gems_before\":" << r.totalGemsBefore << ",\"total_gems\":" << r.totalGems << "}";
  } else {
    char line[200];
    std::snprintf(line, sizeof line, "run %d: score %d, sections %d, gems %d, %.1f s, end %s, seed %llu", r.run,
                  r.score, r.sections, r.gems, r.gameSeconds, end, static_cast<unsigned long long>(r.seed));
    out << line << "; revived " << (r.revived ? "yes" : "no") << ", gems banked " << r.gemsRun
        << (r.doubled ? " (doubled)" : "") << ", level " << r.levelBefore << " -> " << r.levelAfter << ", chests "
        << r.chestGems << ", bought " << list(r.purchases) << ", for an ad " << list(r.granted) << ", by challenge "
        << list(r.challengePlanes) << (r.interstitial ? ", interstitial" : "") << "; best " << r.highScore << ", gems "
        << r.totalGems;
  }
  return out.str();
}

}  // namespace Korvanta::App
