#pragma once
// The state of the match in progress, apart from what acts on it: the four seats, the pile, the
// trick on the table and the counters. Seats are indexed by seat number - 1: You, West, North, East.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/object.h"
#include "rules/cards.h"

using CardList = std::vector<plat::Object*>;

struct SeatState {
  CardList hand;            // its card objects, in the order dealt
  CardList won;             // the card objects of the tricks it took this deal
  int call = 0;             // tricks called
  int taken = 0;            // tricks taken
  std::vector<int> scores;  // one entry per finished deal
  int total = 0;            // the scores' sum, as the score card last showed it
};

struct MatchState {
  std::array<SeatState, 4> seats;
  std::vector<rules::Card> deck;  // the pack in the order the card objects were made
  CardList playingCards;          // the pile, in dealing order
  CardList nxt_deck;              // the cards played this deal, trick by trick
  std::vector<rules::Play> plays; // every card played this deal and its seat, in order
  std::array<bool, 4> expert{};   // by seat index: the seat searches instead of following the rule lists
  rules::Board board;                       // the trick in progress, in playing order
  std::optional<rules::Suit> round_color;   // the suit led, kept until the next trick's lead
  int no_of_games = 0;                    // deals finished
  int turn = 1;                           // seat index 0..3 whose seat leads the deal's first trick
  int hand_cnt = 0;                       // tricks finished this deal
  int mrk = 0;                            // the rule that chose the last computer card
  int launchCount = 0;

  SeatState& seat(int player) { return seats[static_cast<std::size_t>(player - 1)]; }
  const SeatState& seat(int player) const { return seats[static_cast<std::size_t>(player - 1)]; }
};
