// The end of a run as a state machine: every transition from every state, taken or refused.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "run/EndOfRunFlow.h"

using Korvanta::EndOfRunFlow;
using State = EndOfRunFlow::State;
using Step = EndOfRunFlow::Step;

namespace {

const State kAll[] = {State::Running,        State::HudClosing, State::ReviveOffer,   State::ReviveVideo,
                      State::Revived,        State::GemSummary, State::DoublingVideo, State::ChestRoom,
                      State::MorePicksVideo, State::Reloading};

struct Transition {
  const char* name;
  std::function<bool(EndOfRunFlow&)> take;
};

const std::vector<Transition>& Transitions() {
  static const std::vector<Transition> all = {
      {"Crash(revive)", [](EndOfRunFlow& f) { return f.Crash(true); }},
      {"Crash(no revive)", [](EndOfRunFlow& f) { return f.Crash(false); }},
      {"OfferRevive", [](EndOfRunFlow& f) { return f.OfferRevive(); }},
      {"ShowSummary", [](EndOfRunFlow& f) { return f.ShowSummary(false); }},
      {"TakeRevive", [](EndOfRunFlow& f) { return f.TakeRevive(); }},
      {"Revive", [](EndOfRunFlow& f) { return f.Revive(); }},
      {"GoOn", [](EndOfRunFlow& f) { return f.GoOn(); }},
      {"TakeDoubling", [](EndOfRunFlow& f) { return f.TakeDoubling(); }},
      {"DoublingVideoClosed", [](EndOfRunFlow& f) { return f.DoublingVideoClosed(); }},
      {"OpenChestRoom", [](EndOfRunFlow& f) { return f.OpenChestRoom(); }},
      {"TakeMorePicks", [](EndOfRunFlow& f) { return f.TakeMorePicks(); }},
      {"MorePicksVideoClosed", [](EndOfRunFlow& f) { return f.MorePicksVideoClosed(); }},
      {"Reload",
       [](EndOfRunFlow& f) {
         f.Reload();
         return true;
       }},
  };
  return all;
}

}  // namespace

// The whole machine: what is not in the table is refused and leaves the state as it was.
TEST(EndOfRunFlow, EveryTransitionFromEveryState) {
  std::map<std::pair<std::string, State>, State> taken = {
      {{"Crash(revive)", State::Running}, State::HudClosing},
      {{"Crash(no revive)", State::Running}, State::HudClosing},
      {{"OfferRevive", State::HudClosing}, State::ReviveOffer},
      {{"ShowSummary", State::HudClosing}, State::GemSummary},
      {{"ShowSummary", State::ReviveOffer}, State::GemSummary},
      {{"ShowSummary", State::ReviveVideo}, State::GemSummary},  // closed unpaid, or the video silent
      {{"TakeRevive", State::ReviveOffer}, State::ReviveVideo},
      {{"TakeRevive", State::ReviveVideo}, State::ReviveVideo},  // asked for again
      {{"Revive", State::ReviveVideo}, State::Revived},
      {{"GoOn", State::Revived}, State::Running},
      {{"TakeDoubling", State::GemSummary}, State::DoublingVideo},
      {{"DoublingVideoClosed", State::DoublingVideo}, State::GemSummary},
      {{"OpenChestRoom", State::GemSummary}, State::ChestRoom},
      {{"OpenChestRoom", State::DoublingVideo}, State::ChestRoom},
      {{"TakeMorePicks", State::ChestRoom}, State::MorePicksVideo},
      {{"TakeMorePicks", State::MorePicksVideo}, State::MorePicksVideo},
      {{"MorePicksVideoClosed", State::MorePicksVideo}, State::ChestRoom},
  };
  for (State from : kAll) taken[{"Reload", from}] = State::Reloading;

  for (const Transition& t : Transitions())
    for (State from : kAll) {
      SCOPED_TRACE(std::string(t.name) + " from " + EndOfRunFlow::NameOf(from));
      EndOfRunFlow flow(from);
      auto it = taken.find({t.name, from});
      const bool allowed = it != taken.end();
      EXPECT_EQ(t.take(flow), allowed);
      EXPECT_EQ(flow.state(), allowed ? it->second : from);
    }
}

// What a screen's close leads to: the choices the crash and the summary made, then the state.
TEST(EndOfRunFlow, ScreenClosesLeadWhereTheFlowStands) {
  struct Case {
    const char* name;
    std::function<void(EndOfRunFlow&)> path;
    Step hudClosed, gameOverClosed;
    bool banks, closesOnContinue;
  };
  const Case cases[] = {
      {"in the run", [](EndOfRunFlow&) {}, Step::Nothing, Step::Nothing, false, false},
      {"crash with the revive chosen", [](EndOfRunFlow& f) { f.Crash(true); }, Step::OfferRevive, Step::Nothing, false,
       false},
      {"crash without", [](EndOfRunFlow& f) { f.Crash(false); }, Step::ShowSummary, Step::Nothing, false, false},
      {"revive offered",
       [](EndOfRunFlow& f) {
         f.Crash(true);
         f.OfferRevive();
       },
       Step::Nothing, Step::ShowSummary, false, false},
      {"revive video up",
       [](EndOfRunFlow& f) {
         f.Crash(true);
         f.OfferRevive();
         f.TakeRevive();
       },
       Step::Nothing, Step::ShowSummary, false, false},
      {"revived",
       [](EndOfRunFlow& f) {
         f.Crash(true);
         f.OfferRevive();
         f.TakeRevive();
         f.Revive();
       },
       Step::Nothing, Step::GoOn, false, true},
      {"summary, level not won",
       [](EndOfRunFlow& f) {
         f.Crash(false);
         f.ShowSummary(false);
       },
       Step::Nothing, Step::Reload, true, false},
      {"summary, level won",
       [](EndOfRunFlow& f) {
         f.Crash(false);
         f.ShowSummary(true);
       },
       Step::Nothing, Step::OpenChestRoom, true, false},
      {"doubling video up",
       [](EndOfRunFlow& f) {
         f.Crash(false);
         f.ShowSummary(false);
         f.TakeDoubling();
       },
       Step::Nothing, Step::Reload, true, false},
      {"second crash after a revive",
       [](EndOfRunFlow& f) {
         f.Crash(true);
         f.OfferRevive();
         f.TakeRevive();
         f.Revive();
         f.GoOn();
         f.Crash(false);
       },
       Step::ShowSummary, Step::Nothing, false, false},
      {"chest room",
       [](EndOfRunFlow& f) {
         f.Crash(false);
         f.ShowSummary(true);
         f.OpenChestRoom();
       },
       Step::Nothing, Step::Nothing, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EndOfRunFlow flow;
    c.path(flow);
    EXPECT_EQ(flow.WhenHudClosed(), c.hudClosed);
    EXPECT_EQ(flow.WhenGameOverClosed(), c.gameOverClosed);
    EXPECT_EQ(flow.BanksRunGems(), c.banks);
    EXPECT_EQ(flow.ClosesOnContinue(), c.closesOnContinue);
  }
}
