#include "run/daily/BoardLink.h"

#include "engine/PerWorld.h"
#include "engine/World.h"

namespace Korvanta::Daily {

namespace {
const Engine::PerWorld<BoardLink> links;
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

BoardLink::~BoardLink() = default;

BoardLink& BoardLink::Of(Engine::World& world) {
  BoardLink& link = links(world);
  if (!link.world_) {
    link.world_ = &world;
    world.preUpdate.push_back([&link] { link.Pump(); });
  }
  return link;
}

bool BoardLink::Enabled() const { return false; }
bool BoardLink::Registered() const { return false; }
std::string BoardLink::PlayerName() const { return ""; }

void BoardLink::Register(const std::string& name, std::function<void(std::string error)> done,
                         Engine::ListenerOwner* /*owner*/) {
  std::string why = CheckPlayerName(name);
  if (done) answers_.push_back([done = std::move(done), why] { done(why.empty() ? "no board is set" : why); });
}

void BoardLink::Offer(const DailyRecord& /*record*/) {}
int BoardLink::Unsent() const { return 0; }

void BoardLink::FetchDay(const DailyDate& date, std::function<void(const DayBoard&)> done,
                         Engine::ListenerOwner* /*owner*/) {
  DayBoard board;
  board.date = date.ToString();
  if (done) answers_.push_back([done = std::move(done), board] { done(board); });
}

void BoardLink::FetchTry(const std::string& /*tryId*/, std::function<void(std::optional<DailyRecord>)> done,
                         Engine::ListenerOwner* /*owner*/) {
  if (done) answers_.push_back([done = std::move(done)] { done(std::nullopt); });
}

void BoardLink::Pump() {
  auto answers = std::move(answers_);
  answers_.clear();
  for (auto& answer : answers) answer();
}

}  // namespace Korvanta::Daily
