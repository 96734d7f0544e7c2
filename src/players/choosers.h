#pragma once
// The card choices of the computer seats: fixed, ordered rule lists with no randomness and no partner.
// Each chooser answers the card and the number of the rule that named it (mrk, diagnostic only).
#include <optional>

#include "players/memory.h"
#include "rules/cards.h"

namespace players {

// What a computer seat knows when it chooses a card.
struct SeatView {
  rules::Seat player = rules::Seat::West;
  rules::Hand hand;        // the seat's cards in the order dealt
  rules::CardSet played;   // the completed tricks of the deal
  rules::CardSet others;   // cards still out (getOthersCradsList)
  rules::Board board;      // the trick in progress
  std::optional<rules::Suit> round_color;
  int call = 0, taken = 0, hand_cnt = 0;
};

// No card only for a hand that holds none.
struct Choice {
  std::optional<rules::Card> card;
  int mrk = 0;
};

// The first lead of a deal, from the seat's own cards alone.
Choice choose_first_card_of_turn(const rules::Hand& hand, const rules::LogSink* log = nullptr);

// A lead after the seat has won a trick.
Choice choose_first_card_subsequent_hand(const SeatView& v, const rules::LogSink* log = nullptr);

// A card to a trick another seat has led. cards is the hand the trick loop passes: it serves the sure
// count and the ace, king and queen tests; v.hand serves everything else. Writes "True"/"False" for the
// ace test and its negation (and the ace test again under the king-without-ace rule) to *log.
Choice choose_card_to_play(const SeatView& v, const rules::CardSet& cards, const rules::LogSink* log = nullptr);

}  // namespace players
