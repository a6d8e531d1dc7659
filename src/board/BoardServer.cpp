#include "board/BoardServer.h"

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <thread>

#include "board/Days.h"
#include "board/GuardedHttp.h"
#include "board/Secrets.h"
#include "board/VerifyPool.h"

namespace Board {

using nlohmann::json;

namespace {

constexpr std::size_t kMaxPlayerBody = 1024;
constexpr std::size_t kMaxHeaders = 64;
constexpr int kMaxTop = 100;
// How long a client is asked to wait when the board or its database is busy.
constexpr int kBusyRetrySeconds = 1;
constexpr int kDatabaseRetrySeconds = 2;

void Reply(httplib::Response& res, int status, const json& body) {
  res.status = status;
  res.set_content(body.dump(), "application/json");
}

void Refuse(httplib::Response& res, int status, const std::string& why) { Reply(res, status, {{"error", why}}); }

void RefuseLater(httplib::Response& res, int status, int seconds, const std::string& why) {
  res.set_header("Retry-After", std::to_string(seconds));
  Refuse(res, status, why);
}

std::int64_t SystemNow() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

}  // namespace

std::optional<std::string> NameProblem(const std::string& name) {
  const bool shapeOk = !name.empty() && name.size() <= 16 && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == '-' ||
           c == '_';
  });
  if (!shapeOk) return "a name is 1 to 16 letters, digits, spaces, - or _";
  if (name.find_first_not_of(' ') == std::string::npos) return "a name needs more than spaces";
  return std::nullopt;
}

struct BoardServer::Impl {
  BoardStore& store;
  const TryVerifier& verifier;
  ServerOptions options;
  VerifyPool pool;
  RateLimiter triesByPlayer;
  RateLimiter triesByAddress;
  RateLimiter playersByAddress;
  GuardedHttpServer http;
  // httplib's stop ends only a loop that already runs; one asked for earlier (a SIGTERM just
  // after start) was lost and the server served on. Both flags are sequentially consistent, so
  // Stop sees Serve begun or Serve sees the stop.
  std::atomic<bool> stopAsked{false};
  std::atomic<bool> serving{false};

  Impl(BoardStore& s, const TryVerifier& v, ServerOptions o)
      : store(s),
        verifier(v),
        options(std::move(o)),
        pool(options.verifyWorkers, options.verifyQueue),
        triesByPlayer(options.triesPerPlayer),
        triesByAddress(options.triesPerAddress),
        playersByAddress(options.playersPerAddress),
        http(options.requestSeconds, options.connectionsPerAddress) {}

  std::int64_t Now() const { return options.now ? options.now() : SystemNow(); }

  void Routes();
  void AddPlayer(const httplib::Request& req, httplib::Response& res);
  void AddTry(const httplib::Request& req, httplib::Response& res);
  void Top(const httplib::Request& req, httplib::Response& res);
  void PlayerOnDay(const httplib::Request& req, httplib::Response& res);
  void TryRecord(const httplib::Request& req, httplib::Response& res);
  void Health(httplib::Response& res);
  void Cors(const httplib::Request& req, httplib::Response& res) const;
};

BoardServer::BoardServer(BoardStore& store, const TryVerifier& verifier, ServerOptions options) {
  const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  if (options.verifyWorkers <= 0) options.verifyWorkers = cores;
  if (options.verifyQueue < 0) options.verifyQueue = 2 * options.verifyWorkers;
  if (options.httpThreads <= 0) options.httpThreads = std::max(16, 2 * (options.verifyWorkers + options.verifyQueue));
  impl_ = std::make_unique<Impl>(store, verifier, std::move(options));
  impl_->Routes();
}

BoardServer::~BoardServer() { Stop(); }

int BoardServer::Bind(const std::string& host, int port) {
  if (port == 0) return impl_->http.bind_to_any_port(host);
  return impl_->http.bind_to_port(host, port) ? port : -1;
}

bool BoardServer::Serve() {
  impl_->serving = true;
  const bool served = impl_->stopAsked || impl_->http.listen_after_bind();
  impl_->serving = false;
  return served;
}

void BoardServer::Stop() {
  if (!impl_) return;
  impl_->stopAsked = true;
  // Serve has begun: wait until its loop runs (or it has failed), then end the loop.
  while (impl_->serving && !impl_->http.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  impl_->http.stop();
}

void BoardServer::Impl::Routes() {
  const int threads = options.httpThreads;
  http.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<std::size_t>(threads)); };
  // A client that stalls is dropped after this long, and one connection serves a bounded number
  // of requests, so that slow or idle clients cannot hold every thread.
  http.set_read_timeout(options.timeoutSeconds, 0);
  http.set_write_timeout(options.timeoutSeconds, 0);
  http.set_keep_alive_timeout(options.timeoutSeconds);
  http.set_keep_alive_max_count(100);
  http.set_tcp_nodelay(true);  // answers are small: no waiting for the client's delayed ACK
  http.set_payload_max_length(std::max(verifier.MaxRecordBytes(), kMaxPlayerBody));

  http.set_pre_routing_handler([](const httplib::Request& req, httplib::Response& res) {
    if (req.headers.size() > kMaxHeaders) {
      Refuse(res, 431, "too many headers");
      return httplib::Server::HandlerResponse::Handled;
    }
    return httplib::Server::HandlerResponse::Unhandled;
  });
  http.set_post_routing_handler([this](const httplib::Request& req, httplib::Response& res) { Cors(req, res); });
  // Errors the library answers itself (413, 404 of unknown paths, 400) get a JSON reason too.
  http.set_error_handler([this](const httplib::Request& req, httplib::Response& res) {
    if (!res.body.empty()) return;
    if (res.status == 413)
      Refuse(res, 413,
             "the body is larger than a try can be (" + std::to_string(verifier.MaxRecordBytes()) + " bytes at most)");
    else if (res.status == 404)
      Refuse(res, 404, "no such path");
    else
      Refuse(res, res.status, "the request was not understood");
    Cors(req, res);
  });
  http.set_exception_handler([](const httplib::Request& req, httplib::Response& res, const std::exception_ptr& ep) {
    try {
      std::rethrow_exception(ep);
    } catch (const StoreUnavailable& e) {
      std::fprintf(stderr, "korvanta-board: %s\n", e.what());
      RefuseLater(res, 503, kDatabaseRetrySeconds, "the board's database is not reachable; try again later");
    } catch (const std::exception& e) {
      std::fprintf(stderr, "korvanta-board: %s %s: %s\n", req.method.c_str(), req.path.c_str(), e.what());
      Refuse(res, 500, "the board failed to answer");
    } catch (...) {
      Refuse(res, 500, "the board failed to answer");
    }
  });

  http.Options(".*", [](const httplib::Request&, httplib::Response& res) { res.status = 204; });
  http.Post("/v1/players", [this](const httplib::Request& req, httplib::Response& res) { AddPlayer(req, res); });
  http.Post("/v1/tries", [this](const httplib::Request& req, httplib::Response& res) { AddTry(req, res); });
  http.Get(R"(/v1/days/([0-9]{4}-[0-9]{2}-[0-9]{2})/top)",
           [this](const httplib::Request& req, httplib::Response& res) { Top(req, res); });
  http.Get(R"(/v1/days/([0-9]{4}-[0-9]{2}-[0-9]{2})/players/([0-9a-f]{1,64}))",
           [this](const httplib::Request& req, httplib::Response& res) { PlayerOnDay(req, res); });
  http.Get(R"(/v1/tries/([0-9a-f]{1,64}))",
           [this](const httplib::Request& req, httplib::Response& res) { TryRecord(req, res); });
  http.Get("/v1/health", [this](const httplib::Request&, httplib::Response& res) { Health(res); });
}

void BoardServer::Impl::Cors(const httplib::Request& req, httplib::Response& res) const {
  const std::string origin = req.get_header_value("Origin");
  if (origin.empty()) return;
  const bool any =
      std::find(options.allowedOrigins.begin(), options.allowedOrigins.end(), "*") != options.allowedOrigins.end();
  if (!any &&
      std::find(options.allowedOrigins.begin(), options.allowedOrigins.end(), origin) == options.allowedOrigins.end())
    return;
  res.set_header("Access-Control-Allow-Origin", any ? "*" : origin);
  res.set_header("Vary", "Origin");
  if (req.method == "OPTIONS") {
    res.set_header("Access-Control-Allow-Methods", "GET, POST");
    res.set_header("Access-Control-Allow-Headers", "Authorization, Content-Type");
    res.set_header("Access-Control-Max-Age", "600");
  }
  res.set_header("Access-Control-Expose-Headers", "Retry-After");
}

void BoardServer::Impl::AddPlayer(const httplib::Request& req, httplib::Response& res) {
  if (const int wait = playersByAddress.Take(req.remote_addr)) {
    RefuseLater(res, 429, wait, "too many new players from this address; try again in " + std::to_string(wait) + " s");
    return;
  }
  if (req.body.size() > kMaxPlayerBody) {
    Refuse(res, 413, "the body is larger than a new player's can be");
    return;
  }
  const json body = json::parse(req.body, nullptr, false);
  if (body.is_discarded() || !body.is_object() || !body.contains("name") || !body["name"].is_string()) {
    Refuse(res, 400, R"(expected {"name": "..."})");
    return;
  }
  const std::string name = body["name"].get<std::string>();
  if (const auto problem = NameProblem(name)) {
    Refuse(res, 400, *problem);
    return;
  }
  const std::string id = RandomHex(8);
  const std::string secret = RandomHex(32);
  store.AddPlayer(id, name, Sha256Hex(secret), Now());
  Reply(res, 201, {{"id", id}, {"secret", secret}});
}

void BoardServer::Impl::AddTry(const httplib::Request& req, httplib::Response& res) {
  // The address is counted before the secret is looked at: guessing secrets costs the same.
  if (const int wait = triesByAddress.Take(req.remote_addr)) {
    RefuseLater(res, 429, wait, "too many tries from this address; try again in " + std::to_string(wait) + " s");
    return;
  }
  const std::string auth = req.get_header_value("Authorization");
  constexpr std::string_view kBearer = "Bearer ";
  if (auth.size() <= kBearer.size() || auth.compare(0, kBearer.size(), kBearer) != 0) {
    res.set_header("WWW-Authenticate", "Bearer");
    Refuse(res, 401, "a try needs the player's secret (Authorization: Bearer ...)");
    return;
  }
  const auto player = store.PlayerBySecretHash(Sha256Hex(auth.substr(kBearer.size())));
  if (!player) {
    res.set_header("WWW-Authenticate", "Bearer");
    Refuse(res, 401, "no player has this secret");
    return;
  }
  if (const int wait = triesByPlayer.Take(*player)) {
    RefuseLater(res, 429, wait, "too many tries from this player; try again in " + std::to_string(wait) + " s");
    return;
  }
  if (req.body.size() > verifier.MaxRecordBytes()) {
    Refuse(res, 413, "the record is larger than a try can be");
    return;
  }
  if (req.body.empty()) {
    Refuse(res, 422, "the body is empty; it should be the try's record");
    return;
  }

  Verification v;
  {
    auto slot = pool.Enter(std::chrono::seconds(options.verifyWaitSeconds));
    if (!slot) {
      RefuseLater(res, 503, kBusyRetrySeconds, "the board is verifying as many tries as it can; try again shortly");
      return;
    }
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(req.body.data());
    v = verifier.Verify({bytes, req.body.size()});
  }
  if (!v.outcome) {
    Refuse(res, 422, v.refusal.empty() ? "the record could not be replayed" : v.refusal);
    return;
  }
  const ReplayOutcome& o = *v.outcome;
  if (o.score != o.claimed) {
    Refuse(res, 422,
           "the record claims " + std::to_string(o.claimed) + " but its replay scores " + std::to_string(o.score));
    return;
  }
  const std::int64_t now = Now();
  const std::string today = UtcDate(now);
  const std::string yesterday = UtcDate(now - 86400);
  if (o.date != today && o.date != yesterday) {
    Refuse(res, 422, "the record is of " + o.date + "; the board takes tries of " + today + " and " + yesterday);
    return;
  }

  NewTry t;
  t.id = RandomHex(8);
  t.playerId = *player;
  t.date = o.date;
  t.score = o.score;
  t.steps = o.steps;
  t.stateHash = o.stateHash;
  t.record.assign(req.body.begin(), req.body.end());
  t.receivedAt = now;
  const AddedTry added = store.AddTry(t);
  if (added.kind == AddedTry::Kind::kOtherPlayer) {
    Refuse(res, 409, "this try was sent by another player first");
    return;
  }
  const auto standing = store.StandingOf(o.date, *player);
  json body = {{"id", added.id}, {"score", added.score}, {"date", o.date}};
  body["rank"] = standing ? standing->rank : 0;
  // Sent again (an answer lost on the way): the same try, not a second one.
  Reply(res, added.kind == AddedTry::Kind::kAdded ? 201 : 200, body);
}

void BoardServer::Impl::Top(const httplib::Request& req, httplib::Response& res) {
  const std::string date = req.matches[1];
  if (!DayNumber(date)) {
    Refuse(res, 400, "no such date: " + date);
    return;
  }
  int n = 10;
  if (req.has_param("n")) {
    const std::string text = req.get_param_value("n");
    const bool digits = !text.empty() && text.size() <= 3 &&
                        std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    n = digits ? std::stoi(text) : 0;
    if (n < 1 || n > kMaxTop) {
      Refuse(res, 400, "n is a number from 1 to " + std::to_string(kMaxTop));
      return;
    }
  }
  json entries = json::array();
  for (const TopEntry& e : store.Top(date, n))
    entries.push_back(
        {{"rank", e.rank}, {"name", e.name}, {"player", e.playerId}, {"score", e.score}, {"try", e.tryId}});
  Reply(res, 200, {{"date", date}, {"entries", entries}});
}

void BoardServer::Impl::PlayerOnDay(const httplib::Request& req, httplib::Response& res) {
  const std::string date = req.matches[1];
  const std::string player = req.matches[2];
  if (!DayNumber(date)) {
    Refuse(res, 400, "no such date: " + date);
    return;
  }
  const auto s = store.StandingOf(date, player);
  if (!s) {
    Refuse(res, 404, "no try of this player on " + date);
    return;
  }
  Reply(res, 200,
        {{"date", date},
         {"player", player},
         {"name", s->name},
         {"rank", s->rank},
         {"score", s->score},
         {"try", s->tryId}});
}

void BoardServer::Impl::TryRecord(const httplib::Request& req, httplib::Response& res) {
  const auto record = store.Record(req.matches[1]);
  if (!record) {
    Refuse(res, 404, "no such try");
    return;
  }
  res.status = 200;
  res.set_content(std::string(record->begin(), record->end()), "application/octet-stream");
}

void BoardServer::Impl::Health(httplib::Response& res) {
  try {
    store.Ping();
  } catch (const std::exception&) {
    RefuseLater(res, 503, kDatabaseRetrySeconds, "the board's database is not reachable");
    return;
  }
  Reply(res, 200, {{"status", "ok"}, {"today", UtcDate(Now())}});
}

}  // namespace Board
