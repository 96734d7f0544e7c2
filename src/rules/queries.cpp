/*
 * Answers card questions in two ways: by suit lanes, where a card is a bit at the position of its
 * rank, and by walking the hand where its order decides ties or the choice. The hand walks share
 * one search template that takes a filter and a comparison. A query with no match returns an empty
 * optional, so callers have to test the result before using it.
 */
#include "rules/queries.h"

#include <charconv>
#include <string_view>

namespace rules {
namespace {

// Log lines are formatted on the stack: with logging on a decision should still not allocate.
void write_number_line(const LogSink& log, std::string_view label, int number) {
  char line[48];
  // At most 36 label characters are copied, which leaves 12 for the number; an int needs at most
  // 11 with its sign, so to_chars cannot run out of room.
  std::size_t n = label.copy(line, sizeof line - 12);
  const auto end = std::to_chars(line + n, line + sizeof line, number).ptr;
  log(std::string_view(line, static_cast<std::size_t>(end - line)));
}

// Strict comparisons keep the first of equal ranks.
template <class Keep, class Better>
std::optional<Card> first_best(const Hand& cards, Keep keep, Better better) {
  std::optional<Card> best;
  for (const Card c : cards) {
    if (keep(c) && (!best || better(c.rank(), best->rank()))) best = c;
  }
  return best;
}

constexpr bool any_card(Card) { return true; }
constexpr bool not_spade(Card c) { return c.suit() != Suit::Spades; }
constexpr bool lower(int a, int b) { return a < b; }
constexpr bool higher(int a, int b) { return a > b; }

// Bit r stands for rank r, as in a lane, so one AND picks these ranks out of a suit.
constexpr unsigned kSahebRanks = 1u << 9 | 1u << 10 | 1u << kJack;
constexpr unsigned kHighRanks = 1u << kQueen | 1u << kKing | 1u << kAce;

}  // namespace

std::optional<Card> determine_highest_card_on_board(const Board& board, Suit rnd_clr) {
  std::optional<Card> best;
  for (const Play& p : board) {
    // An empty best has rank 0, so the first card of the suit is taken without a special case.
    // Spades count only when they are the suit asked for.
    if (p.card.suit() == rnd_clr && getCardRank(p.card) > getCardRank(best)) best = p.card;
  }
  return best;
}

std::optional<Card> determine_just_higher_card(const CardSet& cards, Suit rnd_clr, std::optional<Card> h_card,
                                               const LogSink* log) {
  // With no h_card this is 0, below every real rank, so the search starts at the bottom of the
  // suit.
  const int r = getCardRank(h_card);
  const std::optional<Card> best = cards.lowest_above(rnd_clr, r);
  if (log && *log) {
    write_number_line(*log, "highest bd card rank=", r);
    // 15 is the search's start value: it says that no card was high enough.
    write_number_line(*log, "higher rank=", best ? best->rank() : 15);
  }
  return best;
}

std::optional<Card> determine_lowest_card_anycolor(const Hand& cards) { return first_best(cards, any_card, lower); }

std::optional<Card> determine_lowest_card_anycolor_except_spade(const Hand& cards) {
  return first_best(cards, not_spade, lower);
}

std::optional<Card> determine_hightest_card_anycolor(const Hand& cards) { return first_best(cards, any_card, higher); }

std::optional<Card> choose_card_with_saheb_no_tekka(const Hand& cards, Suit clr) {
  const unsigned middle = cards.set().lane(clr) & kSahebRanks;
  // With one bit left its position is the rank: 1u << 10 gives ten trailing zeros, hence the 10 of
  // clr.
  if (middle == 0) return std::nullopt;
  // Only with two or more of them does the hand order decide.
  if (std::has_single_bit(middle)) return Card(clr, std::countr_zero(middle));
  for (const Card c : cards) {
    if (c.suit() == clr && ((kSahebRanks >> c.rank()) & 1u)) return c;
  }
  return std::nullopt;
}

std::optional<Card> get_13th_card(const Hand& cards, const CardSet& othersCards) {
  for (const Card c : cards) {
    // An empty othersCards makes every side suit pass, so the first non-spade is returned.
    if (c.suit() != Suit::Spades && othersCards.lane(c.suit()) == 0) return c;
  }
  return std::nullopt;
}

std::optional<Suit> get_color_with_no_high_cards(const Hand& cards) {
  const CardSet& set = cards.set();
  for (const Card c : cards) {
    // A suit held as 4 and jack passes, one held as 4 and queen does not. Suits missing from the
    // hand are never answered, because only suits of held cards are tested.
    if (c.suit() != Suit::Spades && (set.lane(c.suit()) & kHighRanks) == 0) return c.suit();
  }
  return std::nullopt;
}

}  // namespace rules
