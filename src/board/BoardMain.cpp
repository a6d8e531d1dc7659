#include "board/BoardMain.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "board/BoardServer.h"
#include "board/PostgresStore.h"
#include "board/SqliteStore.h"

namespace Board {

namespace {

constexpr const char* kUsage =
    "usage: korvanta-board [options]\n"
    "  --listen HOST:PORT       where to serve (default 127.0.0.1:8090; port 0: any free one)\n"
    "  --db sqlite:PATH         an SQLite file (default: the user's data folder, korvanta/board.db)\n"
    "  --db postgresql://...    a PostgreSQL database (libpq URI), shared by several boards\n"
    "  --allow-origin ORIGIN    a page origin that may call the board (CORS); may repeat; * for any\n"
    "  --verify-workers N       replays at once (default: one per core)\n"
    "  --verify-queue N         replays that may wait for a worker (default: twice the workers)\n"
    "  --player-tries N         tries a player may send per minute (default 12; 0: no limit)\n"
    "  --address-tries N        tries one address may send per minute (default 60; 0: no limit)\n"
    "  --address-players N      players one address may register per minute (default 6; 0: no limit)\n"
    "  --timeout SECONDS        drop a client silent for this long (default 5)\n"
    "  --address-connections N  connections one address may hold at once (default 8; 0: no limit)\n"
    "  --db-connections N       PostgreSQL connections per board (default 8)\n";

struct Settings {
  std::string host = "127.0.0.1";
  int port = 8090;
  std::string db;
  ServerOptions server;
  int dbConnections = 8;
};

bool Number(const std::string& text, int lo, int hi, int& out) {
  if (text.empty() || text.size() > 9) return false;
  int v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  if (v < lo || v > hi) return false;
  out = v;
  return true;
}

// The one-line problem with the command line, or nothing.
std::optional<std::string> Parse(int argc, char** argv, Settings& s, bool& help) {
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      help = true;
      return std::nullopt;
    }
    std::string value;
    bool hasValue = false;
    if (const auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = arg.substr(eq + 1);
      arg.resize(eq);
      hasValue = true;
    }
    static const std::map<std::string, int> kOptions = {{"--listen", 0},
                                                        {"--db", 1},
                                                        {"--allow-origin", 2},
                                                        {"--verify-workers", 3},
                                                        {"--verify-queue", 4},
                                                        {"--player-tries", 5},
                                                        {"--address-tries", 6},
                                                        {"--address-players", 7},
                                                        {"--timeout", 8},
                                                        {"--db-connections", 9},
                                                        {"--address-connections", 10}};
    const auto it = kOptions.find(arg);
    if (it == kOptions.end()) return arg + ": no such option (korvanta-board --help lists them)";
    if (!hasValue) {
      if (i + 1 >= argc) return arg + ": needs a value";
      value = argv[++i];
    }
    int n = 0;
    auto number = [&](int lo, int hi) -> std::optional<std::string> {
      if (Number(value, lo, hi, n)) return std::nullopt;
      return arg + ": expected a whole number from " + std::to_string(lo) + " to " + std::to_string(hi);
    };
    switch (it->second) {
      case 0: {
        const auto colon = value.rfind(':');
        if (colon == std::string::npos || colon == 0 || !Number(value.substr(colon + 1), 0, 65535, s.port))
          return arg + ": expected HOST:PORT, such as 127.0.0.1:8090";
        s.host = value.substr(0, colon);
        break;
      }
      case 1:
        if (value.rfind("sqlite:", 0) != 0 && value.rfind("postgresql://", 0) != 0 &&
            value.rfind("postgres://", 0) != 0)
          return arg + ": expected sqlite:PATH or postgresql://...";
        if (value == "sqlite:") return arg + ": sqlite: needs a path";
        s.db = value;
        break;
      case 2:
        if (value.empty()) return arg + ": needs an origin such as https://example.org";
        s.server.allowedOrigins.push_back(value);
        break;
      case 3:
        if (auto bad = number(1, 1024)) return bad;
        s.server.verifyWorkers = n;
        break;
      case 4:
        if (auto bad = number(0, 100000)) return bad;
        s.server.verifyQueue = n;
        break;
      case 5:
      case 6:
      case 7: {
        if (auto bad = number(0, 1000000)) return bad;
        RateRule& rule = it->second == 5   ? s.server.triesPerPlayer
                         : it->second == 6 ? s.server.triesPerAddress
                                           : s.server.playersPerAddress;
        rule.perMinute = n;
        rule.burst = std::max(1.0, n / 2.0);
        break;
      }
      case 8:
        if (auto bad = number(1, 3600)) return bad;
        s.server.timeoutSeconds = n;
        break;
      case 9:
        if (auto bad = number(1, 1000)) return bad;
        s.dbConnections = n;
        break;
      case 10:
        if (auto bad = number(0, 100000)) return bad;
        s.server.connectionsPerAddress = n;
        break;
      default:
        break;
    }
  }
  return std::nullopt;
}

}  // namespace

int BoardMain(int argc, char** argv, const TryVerifier& verifier) {
  Settings s;
  bool help = false;
  if (auto problem = Parse(argc, argv, s, help)) {
    std::fprintf(stderr, "korvanta-board: %s\n", problem->c_str());
    return 2;
  }
  if (help) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  // SIGINT and SIGTERM are blocked in every thread (the mask is set before any is made, and each
  // inherits it) and taken by one thread of its own with sigwait, which then stops the server: no
  // handler runs amid a thread's work, and a signal that lands while the server waits in accept
  // is taken all the same (a handler's would wait there under ThreadSanitizer).
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  signal(SIGPIPE, SIG_IGN);

  std::unique_ptr<BoardStore> store;
  try {
    if (s.db.rfind("postgres", 0) == 0)
      store = std::make_unique<PostgresStore>(s.db, s.dbConnections);
    else
      store = std::make_unique<SqliteStore>(s.db.empty() ? SqliteStore::DefaultPath() : s.db.substr(7));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "korvanta-board: %s\n", e.what());
    return 1;
  }
  BoardServer server(*store, verifier, s.server);
  const int port = server.Bind(s.host, s.port);
  if (port < 0) {
    std::fprintf(stderr, "korvanta-board: cannot listen on %s:%d\n", s.host.c_str(), s.port);
    return 1;
  }
  std::printf("korvanta-board: listening on http://%s:%d, database %s\n", s.host.c_str(), port,
              store->Describe().c_str());
  std::fflush(stdout);

  std::thread stopper([&] {
    int signal = 0;
    sigwait(&stopSignals, &signal);
    server.Stop();
  });
  const bool served = server.Serve();
  // Serving ends by a signal, or by failing; in the second case the stopper is woken here.
  if (!served) {
    kill(getpid(), SIGTERM);  // blocked everywhere: only the stopper's sigwait takes it
    std::fprintf(stderr, "korvanta-board: stopped serving on %s:%d\n", s.host.c_str(), port);
  }
  stopper.join();
  return served ? 0 : 1;
}

}  // namespace Board
