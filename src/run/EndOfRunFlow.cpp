#include "run/EndOfRunFlow.h"

namespace Korvanta {

using State = EndOfRunFlow::State;
using Step = EndOfRunFlow::Step;

const char* EndOfRunFlow::NameOf(State state) {
  switch (state) {
    case State::Running:
      return "Running";
    case State::HudClosing:
      return "HudClosing";
    case State::ReviveOffer:
      return "ReviveOffer";
    case State::ReviveVideo:
      return "ReviveVideo";
    case State::Revived:
      return "Revived";
    case State::GemSummary:
      return "GemSummary";
    case State::DoublingVideo:
      return "DoublingVideo";
    case State::ChestRoom:
      return "ChestRoom";
    case State::MorePicksVideo:
      return "MorePicksVideo";
    case State::Reloading:
      break;
  }
  return "Reloading";
}

bool EndOfRunFlow::Crash(bool offerRevive) {
  if (!In(State::Running)) return false;
  reviveChosen_ = offerRevive;
  return Take(true, State::HudClosing);
}

bool EndOfRunFlow::OfferRevive() { return Take(In(State::HudClosing), State::ReviveOffer); }

bool EndOfRunFlow::ShowSummary(bool levelComplete) {
  if (!In(State::HudClosing) && !In(State::ReviveOffer, State::ReviveVideo)) return false;
  levelComplete_ = levelComplete;
  return Take(true, State::GemSummary);
}

bool EndOfRunFlow::TakeRevive() { return Take(In(State::ReviveOffer, State::ReviveVideo), State::ReviveVideo); }

bool EndOfRunFlow::Revive() { return Take(In(State::ReviveVideo), State::Revived); }

bool EndOfRunFlow::GoOn() { return Take(In(State::Revived), State::Running); }

bool EndOfRunFlow::TakeDoubling() { return Take(In(State::GemSummary), State::DoublingVideo); }

bool EndOfRunFlow::DoublingVideoClosed() { return Take(In(State::DoublingVideo), State::GemSummary); }

bool EndOfRunFlow::OpenChestRoom() { return Take(In(State::GemSummary, State::DoublingVideo), State::ChestRoom); }

bool EndOfRunFlow::TakeMorePicks() { return Take(In(State::ChestRoom, State::MorePicksVideo), State::MorePicksVideo); }

bool EndOfRunFlow::MorePicksVideoClosed() { return Take(In(State::MorePicksVideo), State::ChestRoom); }

Step EndOfRunFlow::WhenHudClosed() const {
  if (!In(State::HudClosing)) return Step::Nothing;
  return reviveChosen_ ? Step::OfferRevive : Step::ShowSummary;
}

Step EndOfRunFlow::WhenGameOverClosed() const {
  switch (state_) {
    case State::ReviveOffer:
    case State::ReviveVideo:
      return Step::ShowSummary;
    case State::Revived:
      return Step::GoOn;
    case State::GemSummary:
    case State::DoublingVideo:
      return levelComplete_ ? Step::OpenChestRoom : Step::Reload;
    default:
      return Step::Nothing;
  }
}

}  // namespace Korvanta
