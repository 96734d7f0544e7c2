/*
 * Reads a record of one JSON object a line, picks out lines by type and checks that a deal was
 * played to its end. The checks run from the outside in: sizes are asserted before anything inside
 * is looked at, while single values are only expected, so one run can report several wrong ones.
 */
#include "support/record_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <string>

#include "rules/cards.h"

namespace support {

std::vector<nlohmann::json> read_record(const std::filesystem::path& path) {
  std::vector<nlohmann::json> out;
  std::ifstream in(path);
  // A file that cannot be opened gives an empty list, but a blank line among the others throws, as
  // empty text is not JSON.
  for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
  return out;
}

std::vector<nlohmann::json> lines_of_type(const std::vector<nlohmann::json>& lines, const char* type) {
  std::vector<nlohmann::json> out;
  for (const nlohmann::json& line : lines)
    if (line.at("type") == type) out.push_back(line);
  return out;
}

namespace {

void expect_seat(int seat, const std::string& what) {
  EXPECT_TRUE(seat >= 1 && seat <= 4) << what << " " << seat;
}

}  // namespace

void expect_complete_play(const nlohmann::json& deal, const std::vector<int>& seats_without_mrk) {
  // The start of the deal's own text goes into each message, to tell which deal failed.
  const std::string head = deal.dump().substr(0, 80);
  ASSERT_EQ(deal.at("hands").size(), 4u) << head;
  for (const nlohmann::json& hand : deal.at("hands")) EXPECT_EQ(hand.size(), 13u) << head;
  const std::vector<int> calls = deal.at("calls");
  ASSERT_EQ(calls.size(), 4u) << head;
  for (int c : calls) EXPECT_TRUE(c >= 1 && c <= 13) << head << ": a call of " << c;
  const nlohmann::json& tricks = deal.at("tricks");
  ASSERT_EQ(tricks.size(), 13u) << head;
  // Thirteen tricks of four make 52 plays, so a card played twice leaves at most 51 in the set and
  // fails the count below.
  std::set<std::string> cards;
  for (const nlohmann::json& trick : tricks) {
    ASSERT_EQ(trick.at("plays").size(), 4u) << head;
    for (const nlohmann::json& play : trick.at("plays")) {
      const std::string card = play.at("card");
      EXPECT_TRUE(rules::Card::parse(card).has_value()) << head << ": card " << card;
      cards.insert(card);
      const int seat = play.at("seat");
      expect_seat(seat, head + ": a play by seat");
      const nlohmann::json& mrk = play.at("mrk");
      const bool listed =
          std::find(seats_without_mrk.begin(), seats_without_mrk.end(), seat) != seats_without_mrk.end();
      // Both ways are checked: a listed seat with a mrk fails, and so does an unlisted seat
      // without one.
      EXPECT_EQ(mrk.is_null(), listed) << head << ": seat " << seat << "'s mrk " << mrk;
      EXPECT_TRUE(mrk.is_null() || mrk.is_number_integer()) << head << ": mrk " << mrk;
    }
    expect_seat(trick.at("winner"), head + ": a trick won by seat");
  }
  EXPECT_EQ(cards.size(), 52u) << head;
  const std::vector<int> taken = deal.at("taken");
  ASSERT_EQ(taken.size(), 4u) << head;
  EXPECT_EQ(taken[0] + taken[1] + taken[2] + taken[3], 13) << head;
  EXPECT_EQ(deal.at("scores").size(), 4u) << head;
}

}  // namespace support
