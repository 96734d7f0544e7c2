// The hint's words: the choice and why, and where the search weighed it against another, what it
// found, in its own figures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "expert/positions.h"
#include "expert/search.h"
#include "human/hint.h"
#include "support/typed_cards.h"

namespace {

using typed_cards::card;

// You play last to West's five, North's six and East's seven of hearts, holding the heart ace and
// two, the other three holding one card each of spades, clubs and diamonds. The ace takes this
// trick, and whoever holds the two of spades must trump the two of hearts led after it: the call of
// three is made. The two loses both tricks, whoever holds what: the call fails by one.
expert_test::EndOfDeal ace_or_two() {
  return {.me = 0,
          .turn = 0,
          .winners = {0, 0, 1, 1, 2, 2, 3, 3, 2, 3, 1},
          .hand = {"H14", "H02"},
          .board = {"2H05", "3H06", "4H07"},
          .elsewhere = {"S02", "C02", "D02"},
          .calls = {3, 3, 3, 3}};
}

TEST(HintWords, FromAPositionGiveTheSearchsFiguresForTheCardAndTheNextBest) {
  expert::Budget budget;
  budget.samples = 20;
  const expert::CardDecision d = expert::decide_card(expert_test::knowledge_of(ace_or_two()), budget, 7);
  EXPECT_EQ(hint_words(d),
            "A\u2665: wins the trick with the lowest card that can\n"
            "30.0 points on average over the hands the others may hold; 2\u2665 -30.0");
}

expert::CardDecision card_decision(const char* chosen, expert::CardReason reason,
                                   const std::vector<expert::CardScore>& scores) {
  expert::CardDecision d;
  d.card = card(chosen);
  d.reason = reason;
  for (const expert::CardScore& s : scores) {
    d.scores[static_cast<std::size_t>(d.score_count++)] = s;
    if (!(s.card == d.card) && (!d.next_best || s.mean_score > d.next_best->mean_score)) d.next_best = s;
  }
  return d;
}

TEST(HintWords, ForACard) {
  struct Case {
    const char* what;
    expert::CardDecision decision;
    std::string words;
  };
  const std::vector<Case> cases = {
      {"the search's own reason",
       card_decision("S09", expert::CardReason::BestOdds,
                     {{card("D08"), 31.04, 0}, {card("S09"), 38.25, 0}, {card("C10"), 12, 0}}),
       "9\u2660: scores best\n38.3 points on average over the hands the others may hold; 8\u2666 31.0"},
      {"a ten, a court card and a loss that rounds to nothing",
       card_decision("C10", expert::CardReason::LeadsLow, {{card("C10"), -0.04, 0}, {card("D12"), -12.54, 0}}),
       "10\u2663: leads low and keeps your higher cards\n"
       "0.0 points on average over the hands the others may hold; Q\u2666 -12.5"},
      {"the only card", card_decision("H13", expert::CardReason::OnlyCard, {{card("H13"), 0, 0}}),
       "K\u2665: the only card you may play"},
      {"a lead by a few hundredths",
       card_decision("H08", expert::CardReason::BestOdds, {{card("H06"), 20.17, 0}, {card("H08"), 20.21, 0}}),
       "8\u2665: scores best\n20.21 points on average over the hands the others may hold; 6\u2665 20.17"},
      {"a lead too small to show",
       card_decision("H08", expert::CardReason::BestOdds, {{card("H06"), 20.171, 0}, {card("H08"), 20.174, 0}}),
       "8\u2665: scores best\n20.17 points on average over the hands the others may hold; 6\u2665 20.17 too"},
  };
  for (const Case& c : cases) EXPECT_EQ(hint_words(c.decision), c.words) << c.what;
}

TEST(HintWords, ForACall) {
  expert::CallDecision d;
  d.call = 4;
  d.reason = expert::CallReason::SaferBelow;
  d.mean_score[4] = 27.46;
  d.mean_score[5] = 24.1;
  d.next_best = 5;
  EXPECT_EQ(hint_words(d),
            "Call 4: a little under your likely tricks: falling short costs more\n"
            "27.5 points on average over the hands the others may hold; calling 5: 24.1");
  d.next_best = 0;  // no other call was weighed
  EXPECT_EQ(hint_words(d), "Call 4: a little under your likely tricks: falling short costs more");
}

}  // namespace
