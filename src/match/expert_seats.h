#pragma once
// The searching seats' side of the match: what a seat knows of the deal as it stands, and its
// search, asked on a worker thread so that no frame waits for it. The hint asks it for the human.
#include <array>
#include <memory>
#include <optional>

#include "expert/worker.h"
#include "match/match_state.h"
#include "platform/core/sequence.h"

namespace plat {
class Prefs;
}

class ExpertSeats {
 public:
  // For the simulator and tests, whose clock is not the wall's: a seat's search then ends within the
  // frame that waits for it, so game time cannot run ahead of a search still going on.
  static bool search_within_frame;
  // The wall seconds a seat's search may take at the real table; 0 for no cap. Not applied with
  // search_within_frame, where the search runs its whole budget.
  static double table_search_cap;
  // Set by the simulator: the expert seats of every new match, by seat index, instead of the setting.
  static std::optional<std::array<bool, 4>> for_new_match;

  // What the seat knows now: its cards, every card played this deal, the calls and the scoring rule.
  static expert::SeatKnowledge knowledge_of(const MatchState& state, const plat::Prefs& prefs, rules::Seat seat);
  expert::CardTicket ask_card(const MatchState& state, const plat::Prefs& prefs, rules::Seat seat);
  // The calls made before the seat's own in this deal's calling order are known.
  expert::CallTicket ask_call(const MatchState& state, const plat::Prefs& prefs, rules::Seat seat);

  // Waits for the search like any timed step; only search_within_frame makes the frame wait.
  template <class Decision>
  static auto answered(const expert::Ticket<Decision>& ticket) {
    return plat::until([&ticket] {
      if (search_within_frame) ticket.wait();
      return ticket.ready() || ticket.dropped();
    });
  }

 private:
  expert::Worker& worker();
  std::unique_ptr<expert::Worker> worker_;
};
