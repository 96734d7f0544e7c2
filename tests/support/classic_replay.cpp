/*
 * Replays a recorded deal trick by trick and asks the Classic chooser, before each recorded play,
 * which card it would give from that position. The replay goes on with the card really played, so
 * one difference does not carry into later positions. The counters add up over calls of check, and
 * first keeps the earliest difference.
 */
#include "support/classic_replay.h"

#include <algorithm>

#include "players/classic.h"
#include "rules/calls.h"
#include "rules/deal.h"

namespace support {
namespace {

// The Classic card for the seat, asked over the deal at the point the replay has reached.
rules::Card classic_choice(rules::Seat seat, const std::array<rules::Hand, 4>& held, const rules::CardSet& played,
                           const rules::Board& board, const std::array<int, 4>& calls, const std::array<int, 4>& taken) {
  rules::Deal d = rules::Deal::under_way(held, played, board, taken, seat);
  for (const rules::Seat s : rules::kSeats) d.set_call(s, calls[static_cast<std::size_t>(rules::index_of(s))]);
  return *players::classic_card(d).card;
}

}  // namespace

void ClassicReplay::check(const PlayedDeal& deal) {
  ++deals;
  for (std::size_t i = 0; i < 4; ++i)
    if (deal.calls[i] != rules::calculate_no_of_pits(deal.hands[i].set())) ++calls_differ;
  std::array<rules::Hand, 4> held = deal.hands;
  std::array<int, 4> taken{};
  rules::CardSet played;
  // An unfinished trick, or one without a winner, is left out: 51 plays and 13 winners give
  // min(12, 13) = 12 tricks.
  const std::size_t tricks = std::min(deal.plays.size() / 4, deal.winners.size());
  for (std::size_t trick = 0; trick < tricks; ++trick) {
    rules::Board board;
    for (std::size_t k = 0; k < 4; ++k) {
      const rules::Play& p = deal.plays[4 * trick + k];
      const auto at = static_cast<std::size_t>(rules::index_of(p.seat));
      const rules::Card want = classic_choice(p.seat, held, played, board, deal.calls, taken);
      const bool human = p.seat == rules::Seat::You;
      human_cards += human;
      if (!(want == p.card)) {
        ++(human ? human_differ : computer_differ);
        if (first.empty())
          first = "deal " + std::to_string(deals) + ", trick " + std::to_string(trick + 1) + ": seat " +
                  std::to_string(rules::number_of(p.seat)) + " played " + p.card.code() + ", Classic gives " +
                  want.code();
      }
      // A card the seat did not hold: the working out has lost the deal.
      if (!held[at].erase(p.card)) ++computer_differ;
      board.push_back(p);
    }
    // During the trick its cards are passed to the chooser on the board alone; they join played
    // once all four are down.
    for (const rules::Play& p : board) played.add(p.card);
    // Winners are seat numbers from 1, taken counts from 0: seat 3 adds to taken[2].
    ++taken[static_cast<std::size_t>(deal.winners[trick] - 1)];
  }
}

}  // namespace support
