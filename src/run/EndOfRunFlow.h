#pragma once
// The end of a run as a state machine: from the crash through the revive offer, the gem summary
// with its doubling offer and the chest room to the reload. It holds the state and decides what
// may happen next; the controller shows the screens and banks the gems when a transition is
// taken. A transition asked for in a state that does not lead to it is refused and changes
// nothing, so a late or repeated notification (a video that reports its close after the player
// has moved on, a second press) cannot drive the flow somewhere it has no way to be.
//
// States, and the transitions that leave them (transition: from -> to):
//   Running        the run is in motion, or not begun (the menu): no end-of-run screen is up
//   HudClosing     the HUD closes after the crash
//   ReviveOffer    the game-over screen offers the revive
//   ReviveVideo    the revive's video is up (or failed to show, or never reported its close)
//   Revived        the game-over screen offers only continue
//   GemSummary     the game-over screen shows score, gems and level, maybe the doubling offer
//   DoublingVideo  the doubling's video is up (or never reported its close)
//   ChestRoom      the chest room is open
//   MorePicksVideo the more-picks video is up
//   Reloading      the scene is being loaded again; the flow ends here
//
//   Crash(offerRevive)        Running -> HudClosing (the crash chooses what the HUD leads to)
//   OfferRevive               HudClosing -> ReviveOffer
//   ShowSummary(levelUp)      HudClosing, ReviveOffer, ReviveVideo -> GemSummary
//                             (the offer declined or run out; its video closed without paying
//                             out, which counts as declining; or its screen left while the
//                             video never reported)
//   TakeRevive                ReviveOffer, ReviveVideo -> ReviveVideo (pressed again: the video
//                             is asked for again)
//   Revive                    ReviveVideo -> Revived (the video paid out)
//   GoOn                      Revived -> Running (the screen closed after the revive)
//   TakeDoubling              GemSummary -> DoublingVideo
//   DoublingVideoClosed       DoublingVideo -> GemSummary (paid out or not)
//   OpenChestRoom             GemSummary, DoublingVideo -> ChestRoom
//   TakeMorePicks             ChestRoom, MorePicksVideo -> MorePicksVideo
//   MorePicksVideoClosed      MorePicksVideo -> ChestRoom (paid out or not, failed, timed out)
//   Reload                    any -> Reloading (a reload ends whatever was going on)

#include <cstdint>

namespace Korvanta {

class EndOfRunFlow {
 public:
  enum class State : uint8_t {
    Running,
    HudClosing,
    ReviveOffer,
    ReviveVideo,
    Revived,
    GemSummary,
    DoublingVideo,
    ChestRoom,
    MorePicksVideo,
    Reloading,
  };
  // What a screen that has closed leads to.
  enum class Step : uint8_t { Nothing, OfferRevive, ShowSummary, GoOn, OpenChestRoom, Reload };

  explicit EndOfRunFlow(State start = State::Running) : state_(start) {}

  [[nodiscard]] State state() const { return state_; }
  [[nodiscard]] static const char* NameOf(State state);

  // ---- Transitions: true when taken; false, with nothing changed, from any other state.
  bool Crash(bool offerRevive);
  bool OfferRevive();
  bool ShowSummary(bool levelComplete);
  bool TakeRevive();
  bool Revive();
  bool GoOn();
  bool TakeDoubling();
  bool DoublingVideoClosed();
  bool OpenChestRoom();
  bool TakeMorePicks();
  bool MorePicksVideoClosed();
  void Reload() { state_ = State::Reloading; }

  // ---- What the screens' notifications lead to in the present state.
  [[nodiscard]] Step WhenHudClosed() const;
  [[nodiscard]] Step WhenGameOverClosed() const;
  // The gem summary is up: each of its last presses (continue, no thanks, the gems counted over)
  // banks the run's gems.
  [[nodiscard]] bool BanksRunGems() const { return state_ == State::GemSummary || state_ == State::DoublingVideo; }
  // After a revive, continue closes the game-over screen at once.
  [[nodiscard]] bool ClosesOnContinue() const { return state_ == State::Revived; }

 private:
  bool Take(bool allowed, State to) {
    if (allowed) state_ = to;
    return allowed;
  }
  [[nodiscard]] bool In(State a) const { return state_ == a; }
  [[nodiscard]] bool In(State a, State b) const { return state_ == a || state_ == b; }

  State state_;
  bool reviveChosen_ = false;   // by the crash: the HUD leads to the revive offer
  bool levelComplete_ = false;  // by the summary: its screen leads to the chest room
};

}  // namespace Korvanta
