#pragma once
// What the three choosers' rule tables share: the side suits in the order the rules try them (clubs,
// diamonds, hearts) and the text of a card for the log lines.
#include <array>
#include <optional>
#include <string>

#include "rules/cards.h"

namespace players::detail {

using rules::Card;
using rules::kAce;
using rules::kKing;
using rules::kQueen;
using rules::Suit;

inline constexpr std::array<Suit, 3> kSides = {Suit::Clubs, Suit::Diamonds, Suit::Hearts};

// The log lines name a missing card as the trick loop does.
inline std::string code_or_none(std::optional<Card> c) { return c ? c->code() : "99"; }

}  // namespace players::detail
