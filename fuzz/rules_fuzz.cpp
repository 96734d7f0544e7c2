// The card queries, the follow rule, the trick winner and the call estimate over arbitrary cards,
// and the reading of card codes over arbitrary text.
// The bytes are read twice. As cards, one a byte: byte 0 picks the suit, byte 1 the reference card
// (a byte past the pack's 52 is no card), the bytes up to 0xff the hand (thirteen distinct cards at
// most) and the rest the board (four plays at most, seat (b / 52) % 4 + 1). As text split at newlines:
// the suit, a card code, the entries of a hand up to an empty one, then board entries.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "match/card_codes.h"
#include "rules/calls.h"
#include "rules/cards.h"
#include "rules/follow.h"
#include "rules/queries.h"

namespace {

using rules::Card;
using rules::CardSet;
using rules::Suit;

struct Input {
  Suit suit = Suit::Clubs;
  std::optional<Card> card;
  rules::Hand hand;
  CardSet played;  // what the hand could not take: repeats and cards past the thirteenth
  rules::Board board;
};

Input as_cards(std::string_view data) {
  static const auto pack = rules::full_pack();
  Input in;
  if (data.size() < 2) return in;
  in.suit = rules::kSuits[static_cast<unsigned char>(data[0]) % 4];
  if (const auto b = static_cast<unsigned char>(data[1]); b < 52) in.card = pack[b];
  bool board = false;
  for (const char ch : data.substr(2)) {
    const auto b = static_cast<unsigned char>(ch);
    const Card c = pack[b % 52];
    if (!board && b == 0xff) {
      board = true;
    } else if (board) {
      if (in.board.size() < rules::Board::kCapacity) in.board.push_back({rules::seat_of_number(b / 52 % 4 + 1), c});
    } else if (!in.hand.contains(c) && in.hand.size() < rules::Hand::kCapacity) {
      in.hand.push_back(c);
    } else {
      in.played.add(c);
    }
  }
  return in;
}

bool in_hand_order_first(const rules::Hand& hand, Card found, bool (*ties)(Card, Card)) {
  for (const Card c : hand) {
    if (c == found) return true;
    if (ties(c, found)) return false;
  }
  return false;
}

// A suit search answers a card of the set from the suit whose rank passes keep, better than every
// other such card; or no card when the suit has none that passes.
template <class Keep, class Better>
void check_search(std::optional<Card> found, const CardSet& cards, Suit suit, Keep keep, Better better) {
  bool any = false;
  for (const Card c : cards) any = any || (c.suit() == suit && keep(c.rank()));
  if (!any) {
    FUZZ_CHECK(!found);
    return;
  }
  FUZZ_CHECK(found && cards.contains(*found) && found->suit() == suit && keep(found->rank()));
  for (const Card c : cards) {
    if (c.suit() == suit && keep(c.rank())) FUZZ_CHECK(!better(c.rank(), found->rank()));
  }
}

void check_hand_queries(const Input& in) {
  const rules::Hand& hand = in.hand;
  const CardSet& set = hand.set();
  const Suit suit = in.suit;
  const int h = rules::getCardRank(in.card);
  const auto any_rank = [](int) { return true; };
  const auto higher = [](int a, int b) { return a > b; };
  const auto lower = [](int a, int b) { return a < b; };
  check_search(rules::determine_highest_card(set, suit), set, suit, any_rank, higher);
  check_search(rules::determine_lowest_card(set, suit), set, suit, any_rank, lower);
  int lines = 0;
  const rules::LogSink count_lines = [&](std::string_view) { ++lines; };
  check_search(rules::determine_just_higher_card(set, suit, in.card, &count_lines), set, suit,
               [h](int r) { return r > h; }, lower);
  FUZZ_CHECK(lines == 2);
  check_search(rules::determine_just_lower_card(set, suit, in.card), set, suit, [h](int r) { return r < h; }, lower);
  if (const auto saheb = rules::choose_card_with_saheb_no_tekka(hand, suit)) {
    FUZZ_CHECK(set.contains(*saheb) && saheb->suit() == suit && saheb->rank() >= 9 && saheb->rank() <= 11);
    FUZZ_CHECK(in_hand_order_first(hand, *saheb, [](Card a, Card b) {
      return a.suit() == b.suit() && a.rank() >= 9 && a.rank() <= 11;
    }));
  } else {
    FUZZ_CHECK((set.lane(suit) & (7u << 9)) == 0);
  }

  int n = 0;
  for (const Card c : hand) n += c.suit() == suit;
  FUZZ_CHECK(rules::count_this_color_in_hand(set, suit) == n);
  const int high = rules::get_high_card_cnt(suit, set);
  FUZZ_CHECK(high >= 0 && high <= n && high <= 3);
  FUZZ_CHECK(rules::check_card_on_hand(set, in.card) ==
             (in.card && std::find(hand.begin(), hand.end(), *in.card) != hand.end()));

  // The lowest and highest of any suit go to the earliest card of their rank in hand order.
  const auto same_rank = [](Card a, Card b) { return a.rank() == b.rank(); };
  const auto lowest = rules::determine_lowest_card_anycolor(hand);
  const auto highest = rules::determine_hightest_card_anycolor(hand);
  FUZZ_CHECK(lowest.has_value() == !hand.empty() && highest.has_value() == !hand.empty());
  for (const Card c : hand) FUZZ_CHECK(lowest->rank() <= c.rank() && c.rank() <= highest->rank());
  if (lowest) FUZZ_CHECK(in_hand_order_first(hand, *lowest, same_rank) && in_hand_order_first(hand, *highest, same_rank));
  if (const auto side = rules::determine_lowest_card_anycolor_except_spade(hand)) {
    FUZZ_CHECK(side->suit() != Suit::Spades && set.contains(*side));
    for (const Card c : hand) FUZZ_CHECK(c.suit() == Suit::Spades || side->rank() <= c.rank());
  } else {
    FUZZ_CHECK(set.size() == set.count(Suit::Spades));
  }

  const CardSet others = in.played;
  if (const auto thirteenth = rules::get_13th_card(hand, others)) {
    FUZZ_CHECK(set.contains(*thirteenth) && thirteenth->suit() != Suit::Spades &&
               others.count(thirteenth->suit()) == 0);
  }
  const auto weak = rules::get_color_with_no_high_cards(hand);
  for (const Suit side : {Suit::Clubs, Suit::Diamonds, Suit::Hearts}) {
    if (weak == side) FUZZ_CHECK(set.count(side) > 0 && rules::get_high_card_cnt(side, set) == 0);
    if (!weak && set.count(side) > 0) FUZZ_CHECK(rules::get_high_card_cnt(side, set) > 0);
  }
}

void check_board(const Input& in) {
  CardSet on_board;
  for (const rules::Play& p : in.board) on_board.add(p.card);
  const auto top = rules::determine_highest_card_on_board(in.board, in.suit);
  FUZZ_CHECK(top == on_board.highest(in.suit));

  const auto winner = rules::winner_of_trick(in.board, in.suit);
  FUZZ_CHECK(!winner == (on_board.count(Suit::Spades) == 0 && on_board.count(in.suit) == 0));

  // Following: a card off the led suit is only allowed to a hand without that suit.
  if (in.card) {
    const bool valid = rules::validate_card(in.hand.set(), in.board, in.suit, *in.card);
    if (in.board.empty()) FUZZ_CHECK(valid);
    if (valid && !in.board.empty() && in.card->suit() != in.suit) FUZZ_CHECK(in.hand.set().count(in.suit) == 0);
  }
}

void check_calls(const Input& in) {
  const int call = rules::calculate_no_of_pits(in.hand.set() | in.played);
  FUZZ_CHECK(call >= 1 && call <= 13);
  FUZZ_CHECK(rules::get_bibi_cnt(in.hand.set()) >= 0 && rules::get_bibi_cnt(in.hand.set()) <= 3);
  FUZZ_CHECK(rules::get_tekka_cnt(in.hand.set()) >= 0 && rules::get_tekka_cnt(in.hand.set()) <= 4);
}

// Text: whatever reads as a card writes back as the same code; the rest is passed over.
void check_text(std::string_view data) {
  std::vector<std::string> parts;
  for (std::size_t start = 0; start <= data.size();) {
    std::size_t end = data.find('\n', start);
    if (end == std::string_view::npos) end = data.size();
    parts.emplace_back(data.substr(start, end - start));
    start = end + 1;
  }
  card_codes::Cards hand, board;
  bool in_board = false;
  for (std::size_t i = 2; i < parts.size(); ++i) {
    if (!in_board && parts[i].empty()) in_board = true;
    else (in_board ? board : hand).push_back(parts[i]);
  }
  for (const auto& text : parts) {
    const std::optional<Card> c = Card::parse(text);
    if (c) FUZZ_CHECK(c->code() == text && card_codes::face_index(text) == c->face_index());
    else FUZZ_CHECK(card_codes::face_index(text) == -1);
    const std::string_view inner = card_codes::board_card(text);
    FUZZ_CHECK(inner.empty() || (Card::parse(inner) && text.size() == 4));
  }
  const rules::CardSet typed = card_codes::set_of(hand);
  FUZZ_CHECK(static_cast<std::size_t>(typed.size()) <= hand.size());
  for (const Card c : typed) FUZZ_CHECK(std::find(hand.begin(), hand.end(), c.code()) != hand.end());
  FUZZ_CHECK(card_codes::board_of(board).size() <= rules::Board::kCapacity);
  const std::string suit = parts.empty() ? "" : parts[0];
  const std::string card = parts.size() < 2 ? "" : parts[1];
  const int winner = card_codes::winner_of_trick(board, suit);
  FUZZ_CHECK(winner >= 0 && winner <= 4);
  if (!Card::parse(card)) FUZZ_CHECK(!card_codes::validate_card(hand, board, suit, card));
  const int call = card_codes::calculate_no_of_pits(hand);
  FUZZ_CHECK(call >= 1 && call <= 13);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const Input in = as_cards(bytes);
  check_hand_queries(in);
  check_board(in);
  check_calls(in);
  check_text(bytes);
  return 0;
}
