// Reads back the record that the simulator program wrote (its path in SIM_RECORD) and checks that
// every match and every deal in it is complete and consistent.
#include <gtest/gtest.h>

#include <algorithm>

#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "match/card_codes.h"

namespace {

std::vector<std::string> lines_of(const char* path) {
  std::vector<std::string> out;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// The body starts after the quoted key, its colon and the bracket, which is what the 4 adds to the
// key's length: for "calls" it skips 9 characters. A missing key looks the same as an empty list,
// so callers must check the size or the key's presence themselves.
std::vector<int> ints_after(const std::string& line, const std::string& key) {
  const auto at = line.find("\"" + key + "\":[");
  std::vector<int> out;
  if (at == std::string::npos) return out;
  const auto end = line.find(']', at);
  std::string body = line.substr(at + key.size() + 4, end - at - key.size() - 4);
  std::regex num(R"(-?\d+)");
  for (auto it = std::sregex_iterator(body.begin(), body.end(), num); it != std::sregex_iterator(); ++it)
    out.push_back(std::stoi(it->str()));
  return out;
}

// Deal lines raise a count for their match, and the match line then checks that count, so a match
// line is expected after all twelve of its deals.
TEST(SimRecord, EveryMatchHasTwelveCompleteDealsAndAMatchLine) {
  const char* path = std::getenv("SIM_RECORD");
  ASSERT_NE(path, nullptr) << "run through ctest, which sets SIM_RECORD";
  const auto lines = lines_of(path);
  ASSERT_FALSE(lines.empty());
  // Group 2 is the whole card code, group 3 only its rank digits, and group 4 the mrk value. A
  // rank outside 02 to 14 does not match, so such a play shows up as a count below 52.
  const std::regex play(R"re(\{"seat":([1-4]),"card":"([CDHS](0[2-9]|1[0-4]))","mrk":(null|\d+)\})re");
  const std::regex winner(R"re("winner":([1-4])\})re");
  std::map<int, int> deals_of_match;
  int matches = 0;
  for (const std::string& line : lines) {
    if (line.rfind("{\"type\":\"match\"", 0) == 0) {
      // The colon in the searched text tells the match number's key from the type value "match"
      // earlier in the line; the 8 skips the key and its colon, and stoi stops at the first
      // character after the digits.
      const int m = std::stoi(line.substr(line.find("\"match\":") + 8));
      EXPECT_EQ(deals_of_match[m], 12) << line;
      EXPECT_NE(line.find("\"deals\":12"), std::string::npos) << line;
      EXPECT_EQ(ints_after(line, "totals").size(), 4u);
      EXPECT_NE(line.find("\"title\":\""), std::string::npos);
      EXPECT_NE(line.find("\"detail\":\""), std::string::npos);
      ++matches;
      continue;
    }
    ASSERT_EQ(line.rfind("{\"type\":\"deal\"", 0), 0u) << line;
    const int m = std::stoi(line.substr(line.find("\"match\":") + 8));
    const int d = std::stoi(line.substr(line.find("\"deal\":") + 7));
    // The count starts at 0 and is raised before the comparison, so deals must be numbered from 1
    // without a gap, a repeat or a change of order.
    EXPECT_EQ(d, ++deals_of_match[m]) << line;
    // The seats the run made expert, as SIM_EXPERT lists them ("3", "2,3,4"); none when unset.
    const char* want_expert = std::getenv("SIM_EXPERT");
    // Without this check a line lacking the key would pass the comparison below whenever
    // SIM_EXPERT is unset, as both sides would be empty.
    ASSERT_NE(line.find("\"expert\":["), std::string::npos) << "the deal line marks its expert seats";
    const std::vector<int> expert = ints_after(line, "expert");
    // The variable is wrapped in the record's own list form so that one parser reads both: "2,3,4"
    // becomes the seats 2, 3 and 4. The order of the seats counts too.
    EXPECT_EQ(expert, ints_after(std::string("\"expert\":[") + (want_expert ? want_expert : "") + "]", "expert"));
    // The set drops repeats, so 52 plays together with 52 distinct codes mean that each card of
    // the deck, 4 suits by 13 ranks, was played exactly once.
    std::set<std::string> cards;
    int plays = 0;
    for (auto it = std::sregex_iterator(line.begin(), line.end(), play); it != std::sregex_iterator(); ++it) {
      cards.insert((*it)[2]);
      ++plays;
      const int seat = std::stoi((*it)[1]);
      const bool searched = std::find(expert.begin(), expert.end(), seat) != expert.end();
      EXPECT_EQ((*it)[4] == "null", seat == 1 || searched) << "mrk is null exactly for the human and expert seats";
    }
    EXPECT_EQ(plays, 52) << line.substr(0, 80);
    EXPECT_EQ(cards.size(), 52u);
    int tricks = 0;
    for (auto it = std::sregex_iterator(line.begin(), line.end(), winner); it != std::sregex_iterator(); ++it) ++tricks;
    EXPECT_EQ(tricks, 13);
    const auto taken = ints_after(line, "taken");
    ASSERT_EQ(taken.size(), 4u);
    // Each of the 13 tricks goes to one seat, so the four numbers must add up to 13.
    EXPECT_EQ(taken[0] + taken[1] + taken[2] + taken[3], 13);
    const auto calls = ints_after(line, "calls");
    ASSERT_EQ(calls.size(), 4u);
    for (int c : calls) {
      EXPECT_GE(c, 1);
      EXPECT_LE(c, 13);
    }
    EXPECT_EQ(ints_after(line, "scores").size(), 4u);
  }
  const char* want_matches = std::getenv("SIM_MATCHES");
  // Only match lines are counted, so a last match cut off before its closing line makes this fail.
  // The default is 20 matches.
  EXPECT_EQ(matches, want_matches ? std::stoi(want_matches) : 20);
}

}  // namespace
