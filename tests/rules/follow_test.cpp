/*
 * Checks which cards may be played to a trick and which seat wins it. A follower who holds the led
 * suit must play it, while a leader or a player without that suit is free to play anything. The
 * winner is the highest spade on the board or, without one, the highest card of the led suit.
 * Board codes put the seat number before the card, so 2H10 is seat 2 playing the ten of hearts.
 */
#include "rules/follow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/typed_cards.h"

namespace {

using Codes = std::vector<std::string>;
using typed_cards::board;
using typed_cards::card;
using typed_cards::set;

TEST(FollowRule, AnyCardMayBeLed) {
  const Codes hand = {"H05", "S14", "C02", "D11"};
  for (const auto& c : hand) {
    EXPECT_TRUE(rules::validate_card(set(hand), {}, std::nullopt, card(c))) << c;
    // The empty board decides, not the suit passed in: the hand holds H05, yet S14, C02 and D11
    // are still allowed.
    EXPECT_TRUE(rules::validate_card(set(hand), {}, rules::Suit::Hearts, card(c))) << c;
  }
}

TEST(FollowRule, MustFollowSuitWhenAble) {
  struct Case {
    const char* name;
    Codes hand;
    const char* card;
    bool allowed;
  };
  const rules::Board b = board({"2H10", "3H14"});
  // The first three rows share one hand and change just the card. The last two swap H05 for D05,
  // and the same club and spade become legal.
  const std::vector<Case> cases = {
      {"heart follows", {"H05", "S14", "C02"}, "H05", true},
      {"spade refused while holding a heart", {"H05", "S14", "C02"}, "S14", false},
      {"club refused while holding a heart", {"H05", "S14", "C02"}, "C02", false},
      {"void: low club allowed", {"D05", "S14", "C02"}, "C02", true},
      {"void: trump allowed", {"D05", "S14", "C02"}, "S14", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(rules::validate_card(set(c.hand), b, rules::Suit::Hearts, card(c.card)), c.allowed) << c.name;
  }
}

TEST(TrickWinner, HighestSpadeElseHighestOfTheLedSuit) {
  struct Case {
    const char* name;
    Codes board;
    const char* round_color;
    int winner;  // 0: none
  };
  // A rank counts only within spades or the led suit. In the third row C14 is the highest rank,
  // but diamonds were led and D13 wins for seat 2. In the fifth, S12 beats the earlier S03, so the
  // first trump played does not settle the trick.
  const std::vector<Case> cases = {
      {"a low trump beats the led ace", {"2H10", "3H14", "4S02", "1H05"}, "H", 4},
      {"spades led, ace of hearts takes nothing", {"3S05", "4S11", "1H14", "2S03"}, "S", 4},
      {"no spade, a discarded ace takes nothing", {"1D09", "2D13", "3C14", "4D02"}, "D", 2},
      {"the leader keeps it", {"1C14", "2C02", "3C03", "4C04"}, "C", 1},
      {"second trump over the first", {"3D05", "4S03", "1S12", "2D14"}, "D", 1},
      {"nothing of the led suit or trump", {"1D09", "2C13"}, "H", 0},
      {"no led suit", {"1D09", "2D13"}, "", 0},
      {"empty board", {}, "H", 0},
  };
  for (const auto& c : cases) {
    const std::optional<rules::Seat> w = rules::winner_of_trick(board(c.board), typed_cards::maybe_suit(c.round_color));
    // Seats are numbered from 1, which leaves 0 free to stand for a trick without a winner.
    EXPECT_EQ(w ? rules::number_of(*w) : 0, c.winner) << c.name;
  }
}

}  // namespace
