#pragma once
// The state of the match in progress, apart from what acts on it: the deal in play, the cards as they
// lie on the table and in the piles, and the match's scores and counters. Arrays of four are by seat
// index: You, West, North, East.
#include <array>
#include <vector>

#include "rules/cards.h"
#include "rules/deal.h"

struct SeatState {
  std::vector<rules::Card> won;  // the cards of the tricks it took this deal, trick by trick
  std::vector<int> scores;       // one entry per finished deal
  int total = 0;                 // the scores' sum
};

struct MatchState {
  // The deal in play: each seat's cards in the order dealt, the calls, the trick under way and its led
  // suit, the tricks taken and the seat to play. A trick is settled when its fourth card is played.
  rules::Deal deal;
  // The trick as it lies on the table, in playing order: a finished trick stays until it is collected.
  rules::Board board;
  std::vector<rules::Play> plays;       // every card played this deal and its seat, in order
  std::vector<rules::Card> nxt_deck;    // the cards of the collected tricks, trick by trick
  std::vector<rules::Card> playingCards;  // the pack in the order of the next distribution
  std::vector<rules::Card> deck;        // the pack as the match's first shuffle left it
  std::array<SeatState, 4> seats;
  std::array<bool, 4> expert{};  // the seat searches instead of following the rule lists
  bool shuffled = false;         // this deal's pack was shuffled before its cut
  int no_of_games = 0;           // deals finished
  int turn = 1;                  // seat index 0..3 whose seat leads the deal's first trick
  int mrk = 0;                   // the rule that chose the last computer card
  int launchCount = 0;

  std::array<int, 4> totals() const { return {seats[0].total, seats[1].total, seats[2].total, seats[3].total}; }
  SeatState& seat(rules::Seat s) { return seats[static_cast<std::size_t>(rules::index_of(s))]; }
  const SeatState& seat(rules::Seat s) const { return seats[static_cast<std::size_t>(rules::index_of(s))]; }
};
