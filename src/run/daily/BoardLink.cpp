#include "run/daily/BoardLink.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <utility>

#include "engine/PerWorld.h"
#include "engine/World.h"
#include "engine/services/DebugLog.h"
#include "engine/services/Services.h"
#include "run/daily/BoardJson.h"
#include "run/daily/DailyBest.h"
#include "stored/StoredKeys.h"

namespace Korvanta::Daily {

struct BoardLink::Target {
  std::string base;  // "http://host:port/path", requests' paths follow
};

namespace {

const Engine::PerWorld<std::unique_ptr<BoardLink>> links;

constexpr int kTopRows = 10;
constexpr size_t kIdHex = 16;
constexpr size_t kSecretHex = 64;

bool IsHex(std::string_view text, size_t minLength, size_t maxLength) {
  if (text.size() < minLength || text.size() > maxLength) return false;
  for (char c : text)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) return false;
  return true;
}

struct Player {
  std::string id;
  std::string secret;
};
std::optional<Player> StoredPlayer(const Engine::SettingsStore& settings) {
  const std::string value = settings.GetString(StoredKeys::kBoardPlayer.name, "");
  const size_t space = value.find(' ');
  if (space == std::string::npos) return std::nullopt;
  Player p{value.substr(0, space), value.substr(space + 1)};
  if (!IsHex(p.id, kIdHex, kIdHex) || !IsHex(p.secret, kSecretHex, kSecretHex)) return std::nullopt;
  return p;
}

std::string SentKey(const DailyDate& day) { return StoredKeys::kBoardSent.For(day.ToString()); }

// The board's one line of a refusal, made safe to show: printable ASCII, at most 120 characters.
std::string ErrorOf(const Engine::HttpResponse& answer) {
  std::string line;
  if (auto json = BoardJson::Parse(answer.body)) line = json->Text("error").value_or("");
  std::string shown;
  for (char c : line)
    if (c >= ' ' && c < 0x7f && shown.size() < 120) shown += c;
  return shown.empty() ? "status " + std::to_string(answer.status) : shown;
}

std::string Unreachable(const Engine::HttpResponse& answer) {
  if (answer.status == 429) return "the board is busy; try again in a minute";
  if (answer.status >= 500) return "the board is busy or down; try again later";
  if (answer.status != 0) return "the board refused: " + ErrorOf(answer);
  return "the board cannot be reached (" + answer.error + ")";
}

// A row as the board gives it; none when a field is missing or of the wrong kind.
std::optional<BoardRow> RowOf(const BoardJson::Value& entry, const std::string& ownId) {
  auto rank = entry.Count("rank");
  auto score = entry.Count("score");
  auto name = entry.Text("name");
  auto tryId = entry.Text("try");
  if (!rank || !score || !name || !tryId || !IsHex(*tryId, 1, 64)) return std::nullopt;
  BoardRow row{*rank, *name, *score, *tryId, false};
  if (auto player = entry.Text("player")) row.mine = !ownId.empty() && *player == ownId;
  return row;
}

// Runs a callback once, unless its owner went first: then through an event with the one
// listener, owned by it, which its destruction takes away.
template <class... Args>
class Scoped {
 public:
  Scoped(std::function<void(Args...)> fn, Engine::ListenerOwner* owner) {
    if (!fn) return;
    if (!owner) {
      plain_ = std::make_shared<std::function<void(Args...)>>(std::move(fn));
      return;
    }
    owned_ = std::make_shared<Engine::EventOf<Args...>>();
    owned_->AddListener(owner, std::move(fn));
  }
  void operator()(Args... args) const {
    if (plain_ && *plain_) {
      auto fn = std::move(*plain_);
      *plain_ = nullptr;
      fn(args...);
    }
    if (owned_) {
      auto event = owned_;  // the listener may drop the last other copy
      event->Invoke(args...);
      event->RemoveAllListeners();
    }
  }

 private:
  std::shared_ptr<std::function<void(Args...)>> plain_;
  std::shared_ptr<Engine::EventOf<Args...>> owned_;
};

}  // namespace

std::string CheckPlayerName(const std::string& name) {
  if (name.empty()) return "a name needs at least one character";
  if (name.size() > 16) return "a name has at most 16 characters";
  bool onlySpaces = true;
  for (char c : name) {
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    const bool digit = c >= '0' && c <= '9';
    if (!letter && !digit && c != ' ' && c != '-' && c != '_')
      return "a name takes only letters, digits, spaces, - and _";
    if (c != ' ') onlySpaces = false;
  }
  if (onlySpaces) return "a name needs more than spaces";
  return "";
}

bool BoardTakesDay(const DailyDate& day, const DailyDate& today) {
  const int64_t back = today.DayNumber() - day.DayNumber();
  return back == 0 || back == 1;
}

BoardLink::~BoardLink() = default;

BoardLink& BoardLink::Of(Engine::World& world) {
  auto& slot = links(world);
  if (!slot) {
    slot = std::make_unique<BoardLink>();
    slot->world_ = &world;
    BoardLink* link = slot.get();
    world.preUpdate.push_back([link] { link->Pump(); });
  }
  return *slot;
}

const BoardLink::Target* BoardLink::Board() const {
  const std::string text = Engine::Services::Config(*world_).GetString("board.url");
  if (text != configured_) {
    configured_ = text;
    address_.reset();
    if (auto parsed = Engine::ParseHttpAddress(text)) address_ = std::make_shared<Target>(Target{parsed->Base()});
  }
  return address_.get();
}

Engine::HttpClient& BoardLink::Http() const { return Engine::Services::Http(*world_); }
double BoardLink::Now() const { return world_->time().unscaledTime; }

bool BoardLink::Enabled() const { return Board() != nullptr; }
bool BoardLink::Registered() const { return StoredPlayer(world_->settings()).has_value(); }
std::string BoardLink::PlayerName() const {
  return Registered() ? world_->settings().GetString(StoredKeys::kBoardName.name, "") : "";
}
std::string BoardLink::LastName() const { return world_->settings().GetString(StoredKeys::kBoardName.name, ""); }
std::string BoardLink::Address() const { return Enabled() ? address_->base : ""; }

void BoardLink::Register(const std::string& name, std::function<void(std::string error)> done,
                         Engine::ListenerOwner* owner) {
  const bool renewing = std::exchange(renewing_, false);
  Scoped<std::string> reply(std::move(done), owner);
  auto later = [this, reply](const std::string& why) { immediate_.push_back([reply, why] { reply(why); }); };
  if (!Enabled()) return later("no board is set");
  if (std::string why = CheckPlayerName(name); !why.empty()) return later(why);
  if (registering_) return later("a registration is already under way");
  registering_ = true;
  Engine::HttpRequest request;
  request.method = "POST";
  request.url = Board()->base + "/v1/players";
  request.contentType = "application/json";
  request.body = "{\"name\":" + BoardJson::Quote(name) + "}";
  request.timeoutSeconds = kRequestSeconds;
  const bool renewal = renewing;
  Http().Send(std::move(request), [this, reply, name, renewal](const Engine::HttpResponse& answer) {
    registering_ = false;
    if (answer.status != 201) {
      const std::string why = answer.status == 400   ? ErrorOf(answer)
                              : answer.status == 429 ? "too many new players from here; try again in a minute"
                                                     : Unreachable(answer);
      Engine::Debug::Log("board: registration not done: " + why);
      reply(why);
      return;
    }
    auto json = BoardJson::Parse(answer.body);
    auto id = json ? json->Text("id") : std::nullopt;
    auto secret = json ? json->Text("secret") : std::nullopt;
    if (!id || !secret || !IsHex(*id, kIdHex, kIdHex) || !IsHex(*secret, kSecretHex, kSecretHex)) {
      Engine::Debug::Warning("board: the answer to a registration was not understood");
      reply("the board's answer was not understood");
      return;
    }
    {
      Engine::Settings::Together together(world_->settings());
      world_->settings().SetString(StoredKeys::kBoardPlayer.name, *id + " " + *secret);
      world_->settings().SetString(StoredKeys::kBoardName.name, name);
    }
    Engine::Debug::Log("board: registered as player " + *id);
    trouble_.clear();
    // The player's own registration makes a fresh start; a renewal counts until a try is taken.
    if (!renewal) renewed_ = false;
    reply("");
    OnChanged.Invoke();
    waitUntil_ = 0;
    SendDue();
  });
}

void BoardLink::Offer(const DailyRecord& record) {
  OfferBest(world_->settings(), record);
  if (!Enabled()) return;
  // A fresh best goes at once, unless the board asked to wait.
  if (Now() >= waitUntil_) SendDue();
}

int BoardLink::Unsent() const {
  const DailyDate now = today();
  int waiting = 0;
  for (int back = 0; back < kDaysKept; ++back) {
    const DailyDate day = DailyDate::FromDayNumber(now.DayNumber() - back);
    auto best = ReadBest(world_->settings(), day);
    if (best && best->score > world_->settings().GetInt(SentKey(day), StoredKeys::kBoardSent.IntFallback())) ++waiting;
  }
  return waiting;
}

void BoardLink::Pump() {
  auto immediate = std::move(immediate_);
  immediate_.clear();
  for (auto& answer : immediate) answer();
  if (!Enabled() || Now() < waitUntil_ || Now() < nextLook_) return;
  nextLook_ = Now() + kRetrySeconds;
  SendDue();
}

void BoardLink::SendDue() {
  if (!Enabled() || !Registered()) return;
  const DailyDate now = today();
  for (int back = 0; back < kDaysKept; ++back) {
    const DailyDate day = DailyDate::FromDayNumber(now.DayNumber() - back);
    auto best = ReadBest(world_->settings(), day);
    const int sent = world_->settings().GetInt(SentKey(day), StoredKeys::kBoardSent.IntFallback());
    if (!best || best->score <= sent || sending_.count(day.ToNumber())) continue;
    if (!BoardTakesDay(day, now)) {
      Engine::Debug::Warning("board: the try of " + day.ToString() + " (score " + std::to_string(best->score) +
                             ") is not sent: the board takes only today's and yesterday's");
      Settle(day, best->score);
      continue;
    }
    if (!best->record) {
      Engine::Debug::Warning("board: the stored try of " + day.ToString() + " is damaged; it is not sent");
      Settle(day, best->score);
      continue;
    }
    Send(day);
  }
}

void BoardLink::Send(const DailyDate& day) {
  auto best = ReadBest(world_->settings(), day);
  auto player = StoredPlayer(world_->settings());
  if (!best || !best->record || !player) return;
  Engine::HttpRequest request;
  request.method = "POST";
  request.url = Board()->base + "/v1/tries";
  request.headers.emplace_back("Authorization", "Bearer " + player->secret);
  request.contentType = "application/octet-stream";
  const auto bytes = Serialize(*best->record);
  request.body.assign(bytes.begin(), bytes.end());
  request.timeoutSeconds = kRequestSeconds;
  sending_.insert(day.ToNumber());
  const int score = best->score;
  Http().Send(std::move(request), [this, day, score, secret = player->secret](const Engine::HttpResponse& answer) {
    Sent(day, score, secret, answer);
  });
}

void BoardLink::Sent(const DailyDate& day, int score, const std::string& secret, const Engine::HttpResponse& answer) {
  sending_.erase(day.ToNumber());
  const std::string what = "board: the try of " + day.ToString() + " (score " + std::to_string(score) + ")";
  switch (answer.status) {
    case 200:
    case 201: {
      auto json = BoardJson::Parse(answer.body);
      auto rank = json ? json->Count("rank") : std::nullopt;
      Engine::Debug::Log(what + (answer.status == 200 ? " was on the board already" : " is on the board") +
                         (rank ? ", rank " + std::to_string(*rank) : ""));
      renewed_ = false;
      Settle(day, score);
      break;
    }
    case 409:
    case 413:
    case 422:
      // The board will never take this record: waiting would not change its mind.
      Engine::Debug::Warning(what + " was refused (" + std::to_string(answer.status) + ": " + ErrorOf(answer) +
                             "); it is not sent again");
      Settle(day, score);
      break;
    case 401:
      Unauthorized(what, secret);
      break;
    default:
      Engine::Debug::Log(what + " waits: " + Unreachable(answer));
      Later(answer);
      break;
  }
  // The board answered: a better try made while this one was on the way goes now.
  if (answer.status == 200 || answer.status == 201 || answer.status == 409 || answer.status == 413 ||
      answer.status == 422)
    SendDue();
}

void BoardLink::Unauthorized(const std::string& what, const std::string& secret) {
  auto& settings = world_->settings();
  const auto player = StoredPlayer(settings);
  // Sent with a secret since replaced (a renewal answered first): the try goes again with the new.
  if (player && player->secret != secret) return SendDue();
  // The player is already dropped: a registration under way sends the try, or the player must join.
  if (!player) return;
  Engine::Debug::Warning(what + " waits: the board does not know player " + player->id + " (401)");
  settings.DeleteKey(StoredKeys::kBoardPlayer.name);
  OnChanged.Invoke();
  if (renewed_) return GiveUp("the board refused the new registration too");
  renewed_ = true;
  if (registering_) return;  // the player's own registration stores a new secret and sends
  const std::string name = LastName();
  if (!CheckPlayerName(name).empty()) return GiveUp("no name to register again with");
  Engine::Debug::Log("board: registering again as \"" + name + "\"");
  renewing_ = true;
  Register(name, [this](const std::string& error) {
    if (!error.empty()) GiveUp("registering again failed: " + error);
  });
}

void BoardLink::GiveUp(const std::string& why) {
  trouble_ = "The board no longer knows you: join again to send your tries";
  Engine::Debug::Warning("board: tries are not sent until the player joins the board again (" + why + ")");
  OnChanged.Invoke();
}

void BoardLink::Settle(const DailyDate& day, int score) {
  auto& settings = world_->settings();
  if (settings.GetInt(SentKey(day), StoredKeys::kBoardSent.IntFallback()) < score) settings.SetInt(SentKey(day), score);
  OnChanged.Invoke();
}

void BoardLink::Later(const Engine::HttpResponse& answer) {
  const double wait = std::max(kRetrySeconds, static_cast<double>(answer.retryAfterSeconds.value_or(0)));
  waitUntil_ = std::max(waitUntil_, Now() + wait);
}

void BoardLink::FetchDay(const DailyDate& date, std::function<void(const DayBoard&)> done,
                         Engine::ListenerOwner* owner) {
  Scoped<const DayBoard&> reply(std::move(done), owner);
  DayBoard board;
  board.date = date.ToString();
  if (!Enabled()) {
    immediate_.push_back([reply, board] { reply(board); });
    return;
  }
  // Two requests, one answer: the list, and the player's own row (it may be below the list).
  struct Gather {
    DayBoard board;
    int waiting = 1;
  };
  auto gather = std::make_shared<Gather>();
  gather->board = board;
  gather->board.state = DayBoard::State::Ready;
  auto player = StoredPlayer(world_->settings());
  const std::string ownId = player ? player->id : "";
  auto finish = [gather, reply] {
    if (--gather->waiting > 0) return;
    if (gather->board.state == DayBoard::State::Ready && !gather->board.own)
      for (auto& row : gather->board.top)
        if (row.mine) gather->board.own = row;
    reply(gather->board);
  };
  Engine::HttpRequest top;
  top.url = Board()->base + "/v1/days/" + board.date + "/top?n=" + std::to_string(kTopRows);
  top.timeoutSeconds = kRequestSeconds;
  if (player) ++gather->waiting;
  Http().Send(std::move(top), [gather, finish, ownId](const Engine::HttpResponse& answer) {
    auto& b = gather->board;
    auto json = answer.status == 200 ? BoardJson::Parse(answer.body) : std::nullopt;
    const BoardJson::Value* entries = json ? json->Find("entries") : nullptr;
    if (!entries || entries->kind != BoardJson::Value::Kind::Array) {
      b.state = DayBoard::State::Unreachable;
      b.error = answer.status == 200 ? "the board's answer was not understood" : Unreachable(answer);
      b.top.clear();
      finish();
      return;
    }
    for (const auto& entry : entries->items) {
      if (static_cast<int>(b.top.size()) >= kTopRows) break;
      if (auto row = RowOf(entry, ownId)) b.top.push_back(*row);
    }
    finish();
  });
  if (!player) return;
  Engine::HttpRequest own;
  own.url = Board()->base + "/v1/days/" + board.date + "/players/" + player->id;
  own.timeoutSeconds = kRequestSeconds;
  Http().Send(std::move(own), [gather, finish, ownId](const Engine::HttpResponse& answer) {
    if (answer.status == 200) {
      if (auto json = BoardJson::Parse(answer.body)) {
        if (auto row = RowOf(*json, ownId)) {
          row->mine = true;
          gather->board.own = *row;
        }
      }
    }
    // 404: no try that day. Anything else leaves the list without the player's row.
    finish();
  });
}

void BoardLink::FetchTry(const std::string& tryId, std::function<void(std::optional<DailyRecord>)> done,
                         Engine::ListenerOwner* owner) {
  Scoped<std::optional<DailyRecord>> reply(std::move(done), owner);
  // An id goes into the request's path: only the board's own form of one.
  if (!Enabled() || !IsHex(tryId, 1, 64)) {
    immediate_.push_back([reply] { reply(std::nullopt); });
    return;
  }
  Engine::HttpRequest request;
  request.url = Board()->base + "/v1/tries/" + tryId;
  request.timeoutSeconds = kRequestSeconds;
  Http().Send(std::move(request), [reply](const Engine::HttpResponse& answer) {
    if (answer.status != 200) return reply(std::nullopt);
    const auto* bytes = reinterpret_cast<const uint8_t*>(answer.body.data());
    auto parsed = Parse(std::span<const uint8_t>(bytes, answer.body.size()));
    if (!parsed.record) Engine::Debug::Log("board: a fetched try does not parse: " + parsed.error);
    reply(parsed.record);
  });
}

}  // namespace Korvanta::Daily
