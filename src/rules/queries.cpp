#include "rules/queries.h"

#include <charconv>

namespace rules {
namespace {

using detail::suit_index;
using detail::suit_letter;
using detail::value_of;

constexpr const char* kNoCard = "99";

// Value of the entry when it is a card of the given suit letter, else 0.
int value_in_suit(std::string_view entry, char suit) {
  return suit != '\0' && !entry.empty() && entry[0] == suit ? value_of(entry) : 0;
}

int count_suit(const Cards& cards, std::string_view clr) {
  const char suit = suit_letter(clr);
  int n = 0;
  for (const auto& c : cards) n += value_in_suit(c, suit) > 0;
  return n;
}

bool contains(const Cards& cards, std::string_view cardx) {
  if (value_of(cardx) == 0) return false;
  // A card code has three characters: compared in line, without a call to memcmp per entry.
  for (const auto& c : cards) {
    if (c.size() == 3 && c[0] == cardx[0] && c[1] == cardx[1] && c[2] == cardx[2]) return true;
  }
  return false;
}

// Lowest card of the suit whose value lies strictly between floor and ceiling; nullptr when none.
const std::string* lowest_between(const Cards& cards, char suit, int floor, int ceiling) {
  const std::string* best = nullptr;
  int best_value = ceiling;
  for (const auto& c : cards) {
    const int v = value_in_suit(c, suit);
    if (v > floor && v < best_value) {
      best_value = v;
      best = &c;
    }
  }
  return best;
}

const std::string* highest_in_suit(const Cards& cards, char suit) {
  const std::string* best = nullptr;
  int best_value = 0;
  for (const auto& c : cards) {
    const int v = value_in_suit(c, suit);
    if (v > best_value) {
      best_value = v;
      best = &c;
    }
  }
  return best;
}

// Strict comparisons keep the first of equal values; skip_spades serves the spade-free search.
const std::string* lowest_any(const Cards& cards, bool skip_spades) {
  const std::string* best = nullptr;
  int best_value = 15;
  for (const auto& c : cards) {
    const int v = value_of(c);
    if (v == 0 || (skip_spades && c[0] == 'S')) continue;
    if (v < best_value) {
      best_value = v;
      best = &c;
    }
  }
  return best;
}

// Log lines are formatted on the stack: the simulator calls this with logging off millions of times,
// and with logging on it should still not allocate.
void write_number_line(const LogSink& log, std::string_view label, int number) {
  char line[48];
  std::size_t n = label.copy(line, sizeof line - 12);
  const auto end = std::to_chars(line + n, line + sizeof line, number).ptr;
  log(std::string_view(line, static_cast<std::size_t>(end - line)));
}

constexpr unsigned suit_bit(int suit) { return 1u << suit; }

}  // namespace

int getCardRank(std::string_view cardx) { return value_of(cardx); }

std::string determine_highest_card_on_board(const Cards& cards, std::string_view rnd_clr) {
  const char suit = suit_letter(rnd_clr);
  std::string_view best;
  int best_value = 0;
  for (const auto& entry : cards) {
    const std::string_view code = detail::board_card(entry);
    const int v = value_in_suit(code, suit);
    if (v > best_value) {
      best_value = v;
      best = code;
    }
  }
  if (best_value == 0) return std::string(rnd_clr) + "00";
  return std::string(best);
}

std::string determine_highest_card(const Cards& cards, std::string_view rnd_clr) {
  const std::string* best = highest_in_suit(cards, suit_letter(rnd_clr));
  return best ? *best : kNoCard;
}

std::string determine_lowest_card(const Cards& cards, std::string_view rnd_clr) {
  const std::string* best = lowest_between(cards, suit_letter(rnd_clr), 0, 15);
  return best ? *best : kNoCard;
}

std::string determine_just_higher_card(const Cards& cards, std::string_view rnd_clr, std::string_view h_card,
                                       const LogSink* log) {
  const int r = getCardRank(h_card);
  const std::string* best = lowest_between(cards, suit_letter(rnd_clr), r, 15);
  if (log && *log) {
    write_number_line(*log, "highest bd card rank=", r);
    // 15 is the search's start value: it says that no card was high enough.
    write_number_line(*log, "higher rank=", best ? value_of(*best) : 15);
  }
  return best ? *best : kNoCard;
}

std::string determine_just_lower_card(const Cards& cards, std::string_view rnd_clr, std::string_view h_card) {
  const int r = getCardRank(h_card);
  const std::string* best = lowest_between(cards, suit_letter(rnd_clr), 0, r);
  return best ? *best : kNoCard;
}

std::string determine_lowest_card_anycolor(const Cards& cards) {
  const std::string* best = lowest_any(cards, false);
  return best ? *best : kNoCard;
}

std::string determine_lowest_card_anycolor_except_spade(const Cards& cards) {
  const std::string* best = lowest_any(cards, true);
  return best ? *best : kNoCard;
}

std::string determine_hightest_card_anycolor(const Cards& cards) {
  const std::string* best = nullptr;
  int best_value = 0;
  for (const auto& c : cards) {
    const int v = value_of(c);
    if (v > best_value) {
      best_value = v;
      best = &c;
    }
  }
  return best ? *best : "00";
}

int count_this_color_in_hand(const Cards& cards, std::string_view clr) { return count_suit(cards, clr); }

int count_of_cards_this_color_on_hand(const Cards& cards, std::string_view clr) { return count_suit(cards, clr); }

int count_of_cards_this_color_in_list(const Cards& cards, std::string_view clr) { return count_suit(cards, clr); }

bool check_card_on_hand(const Cards& cards, std::string_view cardx) { return contains(cards, cardx); }

bool card_already_played(std::string_view cardx, const Cards& cards) { return contains(cards, cardx); }

std::string choose_card_with_saheb_no_tekka(const Cards& cards, std::string_view clr) {
  const char suit = suit_letter(clr);
  for (const auto& c : cards) {
    const int v = value_in_suit(c, suit);
    if (v >= 9 && v <= 11) return c;
  }
  return kNoCard;
}

std::string get_13th_card(const Cards& cards, const Cards& othersCards) {
  unsigned held_by_others = 0;
  for (const auto& c : othersCards) {
    if (value_of(c) > 0) held_by_others |= suit_bit(suit_index(c[0]));
  }
  for (const auto& c : cards) {
    if (value_of(c) == 0 || c[0] == 'S') continue;
    if (!(held_by_others & suit_bit(suit_index(c[0])))) return c;
  }
  return kNoCard;
}

std::string get_color_with_no_high_cards(const Cards& cards) {
  unsigned has_high = 0;
  for (const auto& c : cards) {
    if (value_of(c) >= 12) has_high |= suit_bit(suit_index(c[0]));
  }
  for (const auto& c : cards) {
    if (value_of(c) == 0 || c[0] == 'S') continue;
    if (!(has_high & suit_bit(suit_index(c[0])))) return std::string(1, c[0]);
  }
  return {};
}

int get_high_card_cnt(std::string_view clr, const Cards& cards) {
  const char suit = suit_letter(clr);
  int n = 0;
  for (const auto& c : cards) n += value_in_suit(c, suit) >= 12;
  return n;
}

}  // namespace rules
