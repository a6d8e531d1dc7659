#include "app/DailyCommand.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/Boot.h"
#include "content/daily/DailyReplay.h"
#include "core/Printable.h"

namespace Korvanta::App {

int RunReplay(const Options& options) {
  const std::string shown = Engine::Printable(options.replayPath, 80);
  std::ifstream in(options.replayPath, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "korvanta: --replay: cannot read %s\n", shown.c_str());
    return 2;
  }
  // One byte more than any record may take is enough to know it is too long.
  std::vector<uint8_t> bytes;
  char c;
  while (bytes.size() <= Daily::kMaxRecordBytes && in.get(c)) bytes.push_back(static_cast<uint8_t>(c));
  if (in.bad()) {
    std::fprintf(stderr, "korvanta: --replay: cannot read %s\n", shown.c_str());
    return 2;
  }
  const Daily::ReplayOutcome out = Daily::Replay(bytes);
  if (!out.result) {
    std::fprintf(stderr, "korvanta: --replay: %s: %s\n", shown.c_str(), out.error.c_str());
    return 2;
  }
  const Daily::ReplayResult& r = *out.result;
  if (options.json)
    std::printf("%s\n", Daily::ToJson(r).c_str());
  else
    std::printf("replay: %s, score %u in %u steps (%.1f s), state %016llx\n", r.date.ToString().c_str(), r.score,
                r.steps, r.steps / static_cast<double>(Daily::kStepsPerSecond),
                static_cast<unsigned long long>(r.stateHash));
  if (!r.disagreement.empty()) {
    std::fprintf(stderr, "korvanta: --replay: %s\n", r.disagreement.c_str());
    return 1;
  }
  return 0;
}

int WriteLastTry(const Options& options) {
  const std::string shown = Engine::Printable(options.recordPath, 80);
  const auto& last = FinishedDailyTry();
  if (!last) {
    std::fprintf(stderr, "korvanta: --record: no daily try was finished, so %s was not written\n", shown.c_str());
    return 1;
  }
  const std::vector<uint8_t> bytes = Daily::Serialize(*last);
  // Written beside the target and renamed over it, so that a cut write leaves no half record.
  const std::string part = options.recordPath + ".part";
  {
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    if (!out) {
      std::remove(part.c_str());
      std::fprintf(stderr, "korvanta: --record: cannot write %s\n", shown.c_str());
      return 1;
    }
  }
  if (std::rename(part.c_str(), options.recordPath.c_str()) != 0) {
    std::remove(part.c_str());
    std::fprintf(stderr, "korvanta: --record: cannot write %s\n", shown.c_str());
    return 1;
  }
  return 0;
}

}  // namespace Korvanta::App
