/*
 * Builds each record line as a JSON tree and dumps it through line_of, so the order of the
 * assignments below is the written format: moving one changes the bytes of the lines.
 */
#include "record/record_lines.h"

#include <nlohmann/json.hpp>

namespace record {
namespace {

// Keys stay in the order they are set.
using Json = nlohmann::ordered_json;

// A mrk of 0 is still written as a number, and the key is present even when its value is null.
Json play_json(const Play& p) {
  Json j;
  j["seat"] = p.seat;
  j["card"] = p.card;
  j["mrk"] = p.mrk < 0 ? Json(nullptr) : Json(p.mrk);
  return j;
}

// Starting from Json::array() makes a trick without plays read [], where a default Json would give
// null.
Json trick_json(const Trick& t) {
  Json plays = Json::array();
  for (const Play& p : t.plays) plays.push_back(play_json(p));
  Json j;
  j["plays"] = std::move(plays);
  j["winner"] = t.winner;
  return j;
}

// Compact, control characters escaped; a byte that is not UTF-8 becomes U+FFFD instead of ending the run.
std::string line_of(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

}  // namespace

// With left_out neither test matches and the key is absent; otherwise an empty expert list is
// written as [].
std::string deal_line(const Deal& d, ExpertKey expert_key) {
  Json j;
  j["type"] = "deal";
  j["match"] = d.match;
  j["deal"] = d.deal;
  j["turn"] = d.turn;
  j["neg_flag"] = d.neg_flag ? 1 : 0;
  j["neg_allowance"] = d.neg_allowance;
  if (expert_key == ExpertKey::ahead_of_hands) j["expert"] = d.expert;
  j["hands"] = d.hands;
  j["calls"] = d.calls;
  Json tricks = Json::array();
  for (const Trick& t : d.tricks) tricks.push_back(trick_json(t));
  j["tricks"] = std::move(tricks);
  j["taken"] = d.taken;
  j["scores"] = d.scores;
  if (d.shuffled) j["shuffled"] = true;
  if (expert_key == ExpertKey::last) j["expert"] = d.expert;
  return line_of(j);
}

// Line breaks in title or detail are escaped by the dump, so the match stays on one line.
std::string match_line(const Match& m) {
  Json j;
  j["type"] = "match";
  j["match"] = m.match;
  j["deals"] = m.deals;
  j["totals"] = m.totals;
  j["title"] = m.title;
  j["detail"] = m.detail;
  return line_of(j);
}

}  // namespace record
