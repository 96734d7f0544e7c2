// The card and board queries, the follow rule, the trick winner and the call estimate over
// arbitrary strings. The input is split at newlines: the first entry is the suit argument, the
// second a card argument, the entries after it up to an empty one a hand, the rest a board.
// The same bytes are also read as cards, one a byte, since lists of real cards (long ones, with
// repeats) rarely come out of text mutations.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "rules/calls.h"
#include "rules/cards.h"
#include "rules/follow.h"
#include "rules/queries.h"

namespace {

using rules::Cards;

struct Input {
  std::string suit, card;
  Cards hand, board;
};

Input split(std::string_view data) {
  Input in;
  int part = 0;
  for (std::size_t start = 0; start <= data.size();) {
    std::size_t end = data.find('\n', start);
    if (end == std::string_view::npos) end = data.size();
    const std::string entry(data.substr(start, end - start));
    start = end + 1;
    if (part == 0) {
      in.suit = entry;
      part = 1;
    } else if (part == 1) {
      in.card = entry;
      part = 2;
    } else if (part == 2 && entry.empty()) {
      part = 3;
    } else {
      (part == 2 ? in.hand : in.board).push_back(entry);
    }
  }
  return in;
}

// Byte 0 picks the suit, byte 1 the card, the bytes up to 0xff the hand and the rest the board;
// a byte past the pack's 52 cards gives a board entry of that card for seat (b / 52) % 4 + 1,
// or a hand entry that is no card.
Input as_cards(std::string_view data) {
  static const Cards deck = rules::GenerateDeck();
  const auto card = [](unsigned char b) { return deck[b % 52]; };
  Input in;
  if (data.size() < 2) return in;
  in.suit = rules::suits[static_cast<unsigned char>(data[0]) % 4];
  in.card = card(static_cast<unsigned char>(data[1]));
  bool board = false;
  for (const char c : data.substr(2)) {
    const auto b = static_cast<unsigned char>(c);
    if (!board && b == 0xff) {
      board = true;
    } else if (board) {
      in.board.push_back(std::to_string(b / 52 % 4 + 1) + card(b));
    } else {
      in.hand.push_back(b < 52 ? card(b) : std::string(1, static_cast<char>(b)) + "1");
    }
  }
  return in;
}

int rank(std::string_view code) { return rules::getCardRank(code); }

bool in_suit(std::string_view code, std::string_view suit) {
  return rank(code) > 0 && suit.size() == 1 && code[0] == suit[0];
}

int count_in_suit(const Cards& cards, std::string_view suit) {
  return static_cast<int>(std::count_if(cards.begin(), cards.end(), [&](const auto& c) { return in_suit(c, suit); }));
}

bool listed(const Cards& cards, std::string_view code) {
  return std::find(cards.begin(), cards.end(), code) != cards.end();
}

// A search answers a card of the list from the suit whose rank passes keep, and one whose rank
// is better than every other such card's; or the no-card answer when the suit has none that passes.
template <class Keep, class Better>
void check_search(const std::string& found, const Cards& cards, std::string_view suit, std::string_view none, Keep keep,
                  Better better) {
  const auto passes = [&](const std::string& c) { return in_suit(c, suit) && keep(rank(c)); };
  const bool any = std::any_of(cards.begin(), cards.end(), passes);
  if (!any) {
    FUZZ_CHECK(found == none);
    return;
  }
  FUZZ_CHECK(listed(cards, found) && passes(found));
  for (const auto& c : cards) {
    if (passes(c)) FUZZ_CHECK(!better(rank(c), rank(found)));
  }
}

void check_card_codes(const Cards& cards) {
  for (const auto& c : cards) {
    const int r = rank(c);
    FUZZ_CHECK(r == 0 || (r >= 2 && r <= 14));
    FUZZ_CHECK(rules::is_card_code(c) == (r > 0));
    const int face = rules::face_index(c);
    FUZZ_CHECK(r == 0 ? face == -1 : face >= 0 && face < 52);
    if (r > 0) FUZZ_CHECK(rules::card_code(c[0], r) == c);
  }
}

void check_hand_queries(const Input& in) {
  const Cards& hand = in.hand;
  const std::string& suit = in.suit;
  const int h = rank(in.card);
  const auto any_rank = [](int) { return true; };
  const auto higher = [](int a, int b) { return a > b; };
  const auto lower = [](int a, int b) { return a < b; };
  check_search(rules::determine_highest_card(hand, suit), hand, suit, "99", any_rank, higher);
  check_search(rules::determine_lowest_card(hand, suit), hand, suit, "99", any_rank, lower);
  int lines = 0;
  const rules::LogSink count_lines = [&](std::string_view) { ++lines; };
  check_search(rules::determine_just_higher_card(hand, suit, in.card, &count_lines), hand, suit, "99",
               [h](int r) { return r > h; }, lower);
  FUZZ_CHECK(lines == 2);
  check_search(rules::determine_just_lower_card(hand, suit, in.card), hand, suit, "99", [h](int r) { return r < h; },
               lower);
  const auto saheb = rules::choose_card_with_saheb_no_tekka(hand, suit);
  FUZZ_CHECK(saheb == "99" || (listed(hand, saheb) && in_suit(saheb, suit) && rank(saheb) >= 9 && rank(saheb) <= 11));

  const int n = count_in_suit(hand, suit);
  FUZZ_CHECK(rules::count_this_color_in_hand(hand, suit) == n);
  FUZZ_CHECK(rules::count_of_cards_this_color_on_hand(hand, suit) == n);
  FUZZ_CHECK(rules::count_of_cards_this_color_in_list(hand, suit) == n);
  const int high = rules::get_high_card_cnt(suit, hand);
  FUZZ_CHECK(high >= 0 && high <= n);
  FUZZ_CHECK(rules::check_card_on_hand(hand, in.card) == (h > 0 && listed(hand, in.card)));
  FUZZ_CHECK(rules::card_already_played(in.card, hand) == (h > 0 && listed(hand, in.card)));

  for (const std::string& any : {rules::determine_lowest_card_anycolor(hand),
                                 rules::determine_lowest_card_anycolor_except_spade(hand)}) {
    FUZZ_CHECK(any == "99" || (listed(hand, any) && rank(any) > 0));
  }
  const auto top = rules::determine_hightest_card_anycolor(hand);
  FUZZ_CHECK(top == "00" || (listed(hand, top) && rank(top) > 0));
  for (const auto& c : hand) {
    if (rank(c) > 0) FUZZ_CHECK(top != "00" && rank(c) <= rank(top));
  }

  const auto thirteenth = rules::get_13th_card(hand, in.board);
  FUZZ_CHECK(thirteenth == "99" || (listed(hand, thirteenth) && rank(thirteenth) > 0 && thirteenth[0] != 'S' &&
                                    count_in_suit(in.board, thirteenth.substr(0, 1)) == 0));
  const auto weak = rules::get_color_with_no_high_cards(hand);
  FUZZ_CHECK(weak.empty() ||
             (weak != "S" && count_in_suit(hand, weak) > 0 && rules::get_high_card_cnt(weak, hand) == 0));
  if (weak.empty()) {
    for (const char* side : {"C", "D", "H"}) {
      if (count_in_suit(hand, side) > 0) FUZZ_CHECK(rules::get_high_card_cnt(side, hand) > 0);
    }
  }
}

void check_board(const Input& in) {
  const Cards& board = in.board;
  Cards on_board;
  for (const auto& e : board) {
    if (e.size() == 4 && e[0] >= '1' && e[0] <= '4' && rank(e.substr(1)) > 0) on_board.push_back(e.substr(1));
  }
  check_search(rules::determine_highest_card_on_board(board, in.suit), on_board, in.suit, in.suit + "00",
               [](int) { return true; }, [](int a, int b) { return a > b; });

  const int winner = rules::winner_of_trick(board, in.suit);
  FUZZ_CHECK(winner >= 0 && winner <= 4);
  const bool any_spade = count_in_suit(on_board, "S") > 0;
  FUZZ_CHECK((winner == 0) == (!any_spade && count_in_suit(on_board, in.suit) == 0));

  // Following: a card off the led suit is only allowed to a hand without that suit.
  const bool valid = rules::validate_card(in.hand, board, in.suit, in.card);
  if (!rules::is_card_code(in.card)) FUZZ_CHECK(!valid);
  if (valid && !on_board.empty() && in.card.substr(0, 1) != in.suit) FUZZ_CHECK(count_in_suit(in.hand, in.suit) == 0);
  if (rules::is_card_code(in.card) && on_board.empty()) FUZZ_CHECK(valid);
}

void check_calls(const Input& in) {
  const int call = rules::calculate_no_of_pits(in.hand);
  FUZZ_CHECK(call >= 1 && call <= 13);
  Cards shuffled = in.hand;
  std::reverse(shuffled.begin(), shuffled.end());
  FUZZ_CHECK(rules::calculate_no_of_pits(shuffled) == call);
  std::sort(shuffled.begin(), shuffled.end());
  FUZZ_CHECK(rules::calculate_no_of_pits(shuffled) == call);
  const int size = static_cast<int>(in.hand.size());
  FUZZ_CHECK(rules::get_bibi_cnt(in.hand) >= 0 && rules::get_bibi_cnt(in.hand) <= size);
  FUZZ_CHECK(rules::get_tekka_cnt(in.hand) >= 0 && rules::get_tekka_cnt(in.hand) <= size);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  for (const Input& in : {split(bytes), as_cards(bytes)}) {
    check_card_codes(in.hand);
    check_card_codes(in.board);
    check_card_codes({in.suit, in.card});
    check_hand_queries(in);
    check_board(in);
    check_calls(in);
  }
  return 0;
}
