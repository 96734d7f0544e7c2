#pragma once
// Where cards meet their spelled forms: the card objects' names ("S14"), the board entries the
// last-trick viewer, the record and the monkey show ("2S14"), the "99" of no card in the developer log,
// and the autoplayer's reading of the screen. Read such lists as typed cards and write cards back.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rules/cards.h"

namespace card_codes {

using Cards = std::vector<std::string>;

inline const std::array<std::string, 4> suits = {"C", "D", "H", "S"};
inline const std::array<std::string, 13> values = {"02", "03", "04", "05", "06", "07", "08",
                                                   "09", "10", "11", "12", "13", "14"};
inline const std::array<std::string, 4> player_names = {"You", "West", "North", "East"};

Cards GenerateDeck();
// Position of the code in GenerateDeck's order; -1 for anything that is not a card code.
int face_index(std::string_view code);
// The card code inside a board entry, or an empty view when the entry holds no card.
std::string_view board_card(std::string_view entry);

// Readings of code lists; entries that are no card (and repeats) are passed over.
std::optional<rules::Suit> suit_of(std::string_view clr);
rules::CardSet set_of(const Cards& cards);
rules::Board board_of(const Cards& entries);
// "99" for no card, as the trick loop names it.
std::string code_of(std::optional<rules::Card> card);

// The board entry of a play, "2S14", and the entries of a board, as the record and the viewer show them.
std::string entry_of(const rules::Play& play);
Cards entries_of(const rules::Board& board);

bool validate_card(const Cards& hand, const Cards& board, std::string_view round_color, std::string_view card_name);
// Seat number 1..4 of the winner; 0 when no entry of the board can win.
int winner_of_trick(const Cards& board, std::string_view round_color);
int calculate_no_of_pits(const Cards& cards);

}  // namespace card_codes
