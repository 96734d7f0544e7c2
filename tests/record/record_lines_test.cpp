// The record's lines: keys in a fixed order, compact, and any text the game shows written so that a
// JSON reader gets it back unchanged.
#include "record/record_lines.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>

namespace {

// One trick of a deal, enough to show every key; West searched (its card has no rule number).
record::Deal small_deal() {
  // Hands, calls, taken and scores go by seat index, while plays, the winner and the expert list
  // use seat numbers from 1. Turn 3 therefore means that seat 4 leads, as the trick shows.
  record::Deal d;
  d.match = 2;
  d.deal = 7;
  d.turn = 3;
  d.neg_flag = true;
  d.neg_allowance = 1;
  d.hands = {{{"S14", "D02"}, {"H09"}, {"C10"}, {"S02"}}};
  d.calls = {3, 1, 4, 5};
  d.tricks = {{{{4, "S02", 199}, {1, "S14", -1}, {2, "H09", -1}, {3, "C10", 8}}, 1}};
  d.taken = {1, 0, 0, 0};
  // All four seats fall short of their calls, so each loses ten per trick called: calls 3, 1, 4
  // and 5 give these figures.
  d.scores = {-30, -10, -40, -50};
  d.expert = {2};
  return d;
}

// The line is cut in two because the expert key goes either between the halves or after them.
// neg_flag is written as 1, not true.
const std::string kHead = R"({"type":"deal","match":2,"deal":7,"turn":3,"neg_flag":1,"neg_allowance":1,)";
// A mrk of -1 in the deal becomes null in the line.
const std::string kBody =
    R"("hands":[["S14","D02"],["H09"],["C10"],["S02"]],"calls":[3,1,4,5],)"
    R"("tricks":[{"plays":[{"seat":4,"card":"S02","mrk":199},{"seat":1,"card":"S14","mrk":null},)"
    R"({"seat":2,"card":"H09","mrk":null},{"seat":3,"card":"C10","mrk":8}],"winner":1}],)"
    R"("taken":[1,0,0,0],"scores":[-30,-10,-40,-50])";

struct DealCase {
  const char* name;
  record::ExpertKey key;
  bool shuffled;
  std::string line;
};

TEST(RecordLines, ADealLineHoldsItsKeysInTheirOrder) {
  // The deal has an expert seat in every case, so left_out must drop the key even when the list is
  // filled. The shuffled key appears only when true, after the scores and ahead of a closing
  // expert list.
  const DealCase cases[] = {
      {"the arena's", record::ExpertKey::ahead_of_hands, false, kHead + R"("expert":[2],)" + kBody + "}"},
      {"the simulator's", record::ExpertKey::last, false, kHead + kBody + R"(,"expert":[2]})"},
      {"the simulator's, shuffled", record::ExpertKey::last, true, kHead + kBody + R"(,"shuffled":true,"expert":[2]})"},
      {"the trace's all-Classic", record::ExpertKey::left_out, false, kHead + kBody + "}"},
  };
  for (const DealCase& c : cases) {
    record::Deal d = small_deal();
    d.shuffled = c.shuffled;
    EXPECT_EQ(record::deal_line(d, c.key), c.line) << c.name;
  }
}

TEST(RecordLines, NoSeatSearchingIsAnEmptyList) {
  record::Deal d = small_deal();
  d.expert.clear();
  // The key stays with an empty list, so a reader can tell that no seat searched from a line that
  // leaves the key out.
  const std::string line = record::deal_line(d, record::ExpertKey::ahead_of_hands);
  EXPECT_NE(line.find(R"(,"expert":[],"hands":)"), std::string::npos) << line;
}

TEST(RecordLines, AMatchLineHoldsItsKeysInTheirOrder) {
  record::Match m;
  m.match = 4;
  m.deals = 12;
  m.totals = {812, -47, 390, 391};
  m.title = "You are the winner";
  m.detail = "Congratulation!!!";
  EXPECT_EQ(record::match_line(m), R"({"type":"match","match":4,"deals":12,"totals":[812,-47,390,391],)"
                                   R"("title":"You are the winner","detail":"Congratulation!!!"})");
}

// read_back differs from text only where the bytes cannot be kept.
struct TextCase {
  const char* name;
  std::string text, read_back;
};

TEST(RecordLines, TextsComeBackThroughAJsonReader) {
  // The literals are split after \x01 and \x1f because the b or c that follows would be read as
  // another hex digit. The length 7 keeps the zero byte, which would otherwise end the string. The
  // lone \xff comes back as U+FFFD, the replacement character.
  const TextCase cases[] = {
      {"quote and backslash", "say \"hi\" \\ bye", "say \"hi\" \\ bye"},
      {"line break and tab", "one\ntwo\tthree\r", "one\ntwo\tthree\r"},
      {"other control characters", std::string("a\x01" "b\x1f" "c\0d", 7), std::string("a\x01" "b\x1f" "c\0d", 7)},
      {"UTF-8", "Gagn\xc3\xa9 \xe2\x99\xa0", "Gagn\xc3\xa9 \xe2\x99\xa0"},
      {"a byte that is not UTF-8", "bad \xff byte", "bad \xef\xbf\xbd byte"},
  };
  for (const TextCase& c : cases) {
    record::Match m;
    // The same text goes into both fields, so each must be escaped.
    m.title = c.text;
    m.detail = c.text;
    const std::string line = record::match_line(m);
    // Without the cast, a signed char would make the bytes of UTF-8 text negative and count them
    // as control characters.
    const auto raw_control = [](char ch) { return static_cast<unsigned char>(ch) < 0x20; };
    EXPECT_TRUE(std::none_of(line.begin(), line.end(), raw_control)) << c.name << ": a raw control character";
    // With exceptions off, a bad line gives a discarded value, so one failure is reported and the
    // other cases still run.
    const nlohmann::json read = nlohmann::json::parse(line, nullptr, false);
    if (read.is_discarded()) {
      ADD_FAILURE() << c.name << ": not JSON: " << line;
      continue;
    }
    EXPECT_EQ(read.at("title").get<std::string>(), c.read_back) << c.name;
    EXPECT_EQ(read.at("detail").get<std::string>(), c.read_back) << c.name;
  }
}

}  // namespace
