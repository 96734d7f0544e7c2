#pragma once
// Typed cards written as their codes, so that the rule tables stay readable: "S14" for a card,
// "2S14" for a board entry, "99" for no card.
#include <array>
#include <initializer_list>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "rules/cards.h"

// Failure messages name cards and seats as the record does.
namespace rules {
inline void PrintTo(Card c, std::ostream* os) { *os << c.code(); }
inline void PrintTo(Seat s, std::ostream* os) { *os << "seat " << number_of(s); }
}  // namespace rules

namespace typed_cards {

inline rules::Card card(std::string_view code) {
  const std::optional<rules::Card> c = rules::Card::parse(code);
  if (!c) throw std::invalid_argument("not a card code: " + std::string(code));
  return *c;
}

// "99" (or any text that is no code) for no card.
inline std::optional<rules::Card> maybe(std::string_view code) { return rules::Card::parse(code); }

inline std::string code(std::optional<rules::Card> c) { return c ? c->code() : "99"; }

inline rules::Suit suit(std::string_view letter) {
  // The size test comes first, so letter[0] is not read from empty text.
  const std::optional<rules::Suit> s = letter.size() == 1 ? rules::suit_of_letter(letter[0]) : std::nullopt;
  if (!s) throw std::invalid_argument("not a suit letter: " + std::string(letter));
  return *s;
}

inline std::optional<rules::Suit> maybe_suit(std::string_view letter) {
  return letter.size() == 1 ? rules::suit_of_letter(letter[0]) : std::nullopt;
}

template <class Codes>
rules::Hand hand(const Codes& codes) {
  rules::Hand h;
  for (const auto& c : codes) h.push_back(card(c));
  return h;
}
// The empty angle brackets pick the template; a plain hand(codes) would choose this overload and
// call itself for ever.
inline rules::Hand hand(std::initializer_list<std::string_view> codes) { return hand<>(codes); }

template <class Codes>
rules::CardSet set(const Codes& codes) {
  rules::CardSet s;
  for (const auto& c : codes) s.add(card(c));
  return s;
}
inline rules::CardSet set(std::initializer_list<std::string_view> codes) { return set<>(codes); }

template <class Entries>
rules::Board board(const Entries& entries) {
  rules::Board b;
  for (const auto& e : entries) {
    const std::string_view entry(e);
    // "2S14" splits into seat number 2 and card "S14"; at(0) throws on an empty entry.
    b.push_back({rules::seat_of_number(entry.at(0) - '0'), card(entry.substr(1))});
  }
  return b;
}
inline rules::Board board(std::initializer_list<std::string_view> entries) { return board<>(entries); }

// The pack less the hands and the trick in progress: the cards of the finished tricks.
inline rules::CardSet rest_of_pack(const std::array<rules::Hand, 4>& hands, const rules::Board& board) {
  rules::CardSet rest;
  for (const rules::Card c : rules::full_pack()) rest.add(c);
  for (const rules::Hand& h : hands)
    for (const rules::Card c : h) rest.remove(c);
  for (const rules::Play& p : board) rest.remove(p.card);
  return rest;
}

inline std::vector<std::string> codes(const rules::Hand& h) {
  std::vector<std::string> out;
  for (const rules::Card c : h) out.push_back(c.code());
  return out;
}

}  // namespace typed_cards
