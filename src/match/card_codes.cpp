/*
 * Turns spelled cards into the rules' typed cards, hands the questions to the rules, and spells
 * the answers back as text or seat numbers. A code that does not parse drops out on the way in, so
 * the rule calls see well-formed cards alone. Nothing here keeps state between calls.
 */
#include "match/card_codes.h"

#include "rules/calls.h"
#include "rules/follow.h"

namespace card_codes {

Cards GenerateDeck() {
  Cards deck;
  deck.reserve(52);
  for (const rules::Card c : rules::full_pack()) deck.push_back(c.code());
  return deck;
}

int face_index(std::string_view code) {
  const std::optional<rules::Card> c = rules::Card::parse(code);
  return c ? c->face_index() : -1;
}

// For "2S14" the digit passes the seat test and "S14" comes back; "99" fails on its length. The
// result is a view into the entry's own text, so the entry must outlive it.
std::string_view board_card(std::string_view entry) {
  if (entry.size() != 4 || entry[0] < '1' || entry[0] > '4') return {};
  const std::string_view code = entry.substr(1);
  return rules::Card::parse(code) ? code : std::string_view{};
}

std::optional<rules::Suit> suit_of(std::string_view clr) {
  return clr.size() == 1 ? rules::suit_of_letter(clr[0]) : std::nullopt;
}

rules::CardSet set_of(const Cards& cards) {
  rules::CardSet set;
  for (const auto& code : cards) {
    if (const std::optional<rules::Card> c = rules::Card::parse(code)) set.add(*c);
  }
  return set;
}

rules::Board board_of(const Cards& entries) {
  rules::Board board;
  for (const auto& entry : entries) {
    const std::string_view code = board_card(entry);
    // A full board passes over further entries. The parse below can be dereferenced because
    // board_card has already parsed the same code.
    if (code.empty() || board.size() == rules::Board::kCapacity) continue;
    board.push_back({rules::seat_of_number(entry[0] - '0'), *rules::Card::parse(code)});
  }
  return board;
}

std::string code_of(std::optional<rules::Card> card) { return card ? card->code() : "99"; }

std::string entry_of(const rules::Play& play) { return std::to_string(rules::number_of(play.seat)) + play.card.code(); }

Cards entries_of(const rules::Board& board) {
  Cards out;
  for (const rules::Play& play : board) out.push_back(entry_of(play));
  return out;
}


bool validate_card(const Cards& hand, const Cards& board, std::string_view round_color, std::string_view card_name) {
  const std::optional<rules::Card> card = rules::Card::parse(card_name);
  return card && rules::validate_card(set_of(hand), board_of(board), suit_of(round_color), *card);
}

int winner_of_trick(const Cards& board, std::string_view round_color) {
  const std::optional<rules::Seat> seat = rules::winner_of_trick(board_of(board), suit_of(round_color));
  return seat ? rules::number_of(*seat) : 0;
}

int calculate_no_of_pits(const Cards& cards) { return rules::calculate_no_of_pits(set_of(cards)); }

}  // namespace card_codes
