#pragma once
// The board's HTTP API under /v1 (docs/board-api.md): players, tries verified by replay, the
// day's top list and a player's rank, a try's record for racing it as a ghost, health. It keeps
// nothing of its own between requests but the rate limits, so several run side by side on one
// database.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board/RateLimiter.h"
#include "board/Store.h"
#include "board/Verifier.h"

namespace Board {

struct ServerOptions {
  int verifyWorkers = 0;      // replays at once; 0: one per core
  int verifyQueue = -1;       // replays that may wait for a worker; -1: twice the workers
  int verifyWaitSeconds = 5;  // how long one waits for a worker before it is answered busy
  int httpThreads = 0;        // connections served at once; 0: enough for the pool and the reads beside it
  RateRule triesPerPlayer{12, 6};
  RateRule triesPerAddress{60, 20};
  RateRule playersPerAddress{6, 3};
  int timeoutSeconds = 5;  // a client that sends or reads nothing for this long is dropped
  // A request's headers and body arrive whole within this long, however steadily they trickle:
  // a 30-minute try's record at 27 KB/s.
  int requestSeconds = 10;
  int connectionsPerAddress = 8;  // connections one address holds at once (at most half the threads)
  // Pages allowed to call the board from their own origin (CORS); "*" for any.
  std::vector<std::string> allowedOrigins;
  // The time, unix seconds; tests move it.
  std::function<std::int64_t()> now;
};

class BoardServer {
 public:
  BoardServer(BoardStore& store, const TryVerifier& verifier, ServerOptions options);
  ~BoardServer();
  BoardServer(const BoardServer&) = delete;
  BoardServer& operator=(const BoardServer&) = delete;

  // Binds to `host`:`port` (port 0: any free one); the port bound, or -1.
  int Bind(const std::string& host, int port);
  // Serves until Stop; false if it could not.
  bool Serve();
  void Stop();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Whether `name` may be a player's name; otherwise the one-line reason.
std::optional<std::string> NameProblem(const std::string& name);

}  // namespace Board
