/*
 * Presses at random over a running game and checks that the game stays in order. The presser picks
 * a back key, a point or a control and sends it through hands when that is set, otherwise straight
 * into the app's input. The checker compares cards, input, store and progress after a frame, and
 * also stands in a chain of match events, checking throws and tricks before passing them to next.
 * It needs attach() and then after_frame() to take up the table scene; until then events are
 * passed on unchecked. Its first problem is kept and ends the frame checks. Separate helpers time
 * tweens and waits against the wall clock, add up CPU time and report a crash with its seed and
 * frame.
 */
#include "sim/monkey.h"

#include <cxxabi.h>
#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <sstream>
#include <typeinfo>

#include "human/calling_tricks.h"
#include "platform/core/scene.h"
#include "platform/core/ui.h"
#include "prefs/keys.h"
#include "match/card_codes.h"
#include "scenes/scenes.h"
#include "scores/populate_grid.h"
#include "table/card_components.h"
#include "table/continue_game.h"
#include "table/last_hand.h"
#include "table/portrait_table.h"
#include "shell/arrangement.h"

namespace {

// The order is part of the code: paused() asks for panels 0 and 2, the score card and the
// game-over dialog, and check_input() for panel 1, the last-trick viewer.
const char* const kPanels[] = {"scoreCard",     "lastHandPanel", "gameOverDialog", "continueGameDialog",
                               "ExitConfMsgBox", "msgBox",        "CallDialog"};

std::string list(const card_codes::Cards& cards) {
  std::string out = "[";
  for (std::size_t i = 0; i < cards.size(); ++i) out += (i ? "," : "") + cards[i];
  return out + "]";
}

std::string type_name(const plat::Component& c) {
  const char* raw = typeid(c).name();
  int status = 0;
  // The demangler allocates its result with malloc, so it has to go back through free; on failure
  // it is null, which free accepts, and the raw name is used.
  char* readable = abi::__cxa_demangle(raw, nullptr, nullptr, &status);
  std::string out = status == 0 && readable ? readable : raw;
  std::free(readable);
  return out;
}

// An entry is a seat digit followed by a card code. Callers test it here before taking the seat
// from e[0] or the card from e.substr(1).
bool well_formed_entry(const std::string& e) { return !card_codes::board_card(e).empty(); }

}  // namespace

// ---- the presser ----

bool Monkey::act_first(plat::App& app) {
  plat::Scene* s = app.scene();
  // While a scene is loading the index counts as -1, so the menu is not taken as reached until its
  // load is over.
  const int index = s && !app.pending_load() ? s->index() : -1;
  const bool arrived = index == scenes::kMainMenu && last_index_ != scenes::kMainMenu;
  // Updated on each call, even one that presses nothing: the arrival is seen once, and the menu
  // gets one chance per visit.
  last_index_ = index;
  if (!arrived || !chance(rates_.first_at_menu)) return false;
  return press_control(app);
}

bool Monkey::act(plat::App& app) {
  plat::Scene* s = app.scene();
  if (!s || app.pending_load()) return false;
  const double dt = app.delta();
  // Stays 0 in scenes not named below, the main menu among them; that one is served by
  // act_first().
  double rate = 0;
  if (s->index() == scenes::kGame) {
    rate = rates_.presses_per_second;
    // Leaving the table is saved up for: at 0.01 leaves a second the budget is full after 100 s at
    // the table. The cap of 1 keeps a long stay from paying for several leaves in a row; allowed()
    // spends it.
    leave_budget_ = std::min(1.0, leave_budget_ + dt * rates_.leaves_per_second);
  } else if (s->index() == scenes::kSettings || s->index() == scenes::kHelp ||
             s->index() == scenes::kStatistics) {
    rate = rates_.menu_presses_per_second;
  }
  // The rate is per second of game time, so it is scaled by the frame: 2 presses a second at a
  // frame of 0.02 s give a chance of 0.04.
  if (!chance(rate * dt)) return false;
  return press_something(app);
}

bool Monkey::press_something(plat::App& app) {
  // A trick that waits for a tap gets one half of the time; the other half falls through, so other
  // presses are tried during the wait too.
  if (trick_waits(app) && chance(0.5)) return end_trick_wait(app);
  // One draw decides among three: below 0.05 the back key, from there to 0.5 a tap at a random
  // point, the rest a control. A draw of 0.3 taps a point.
  const double r = rng_.unit();
  if (r < 0.05) {
    app.log().write("monkey: back key");
    if (hands) hands->back(app);
    else app.back();  // the platform's back key
    ++presses;
    return true;
  }
  return r < 0.5 ? tap_point(app) : press_control(app);
}

bool Monkey::trick_waits(plat::App& app) {
  const GameControllerScript* gc = app.scene() ? app.scene()->find<GameControllerScript>() : nullptr;
  return gc && gc->trick_waits_for_tap();
}

bool Monkey::end_trick_wait(plat::App& app) {
  // Call this only after trick_waits() has returned true in the same frame: the controller is used
  // here without a null test.
  const plat::Object* line = app.scene()->find<GameControllerScript>()->marks().TrickWaitText;
  if (!line) return false;
  tap(app, line->world_position(), line->world_position());
  return true;
}

plat::Vec3 Monkey::point_in_view(const plat::Camera& view) {
  // The view is taken as centred on x = 0, so a shown width of 10 gives x from -5 to 5; the
  // vertical range comes from the camera's own bottom and top.
  const auto x = static_cast<float>(rng_.real(-view.shown_width() / 2, view.shown_width() / 2));
  const auto y = static_cast<float>(rng_.real(view.shown_bottom(), view.shown_top()));
  return {x, y, 0};
}

bool Monkey::tap_point(plat::App& app) {
  const plat::Vec3 at = point_in_view(app.input().camera);
  // A random point can land on a button that leaves the match, so it is vetted like a chosen
  // control. A refusal sends nothing and counts no press.
  if (!allowed(app, at)) return false;
  tap(app, at, at);
  return true;
}

bool Monkey::press_control(plat::App& app) {
  plat::Scene& s = *app.scene();
  std::vector<plat::Control*> showing;
  // The hint changes nothing of the game, and leaving it out keeps the seeded runs as they were;
  // random taps still reach it.
  for (plat::Object* o : s.objects())
    if (auto* c = o->get<plat::Control>(); c && c->interactable && plat::Scene::shown(*o) && o->name != "HintButton")
      showing.push_back(c);
  if (showing.empty()) return false;
  plat::Control* c = showing[rng_.below(static_cast<std::uint32_t>(showing.size()))];
  const plat::Object& o = c->object();
  // Somewhere on the control, not only its centre: a slider takes the value under the finger.
  const auto off = [this] { return static_cast<float>(rng_.real(-0.45, 0.45)); };
  // Offsets are in the control's own space and within 0.45 of its size from the centre: a width of
  // 2 gives -0.9 to 0.9, just inside the edge. to_world then accounts for where the object stands.
  plat::Vec3 at = o.to_world({off() * c->width, off() * c->height, 0});
  // Another control may lie on top at the chosen point, so the centre gets a second try before the
  // press is given up.
  if (s.control_at(at) != c) at = o.world_position();
  if (s.control_at(at) != c) return false;  // covered by another control
  if (!allowed(app, at)) return false;
  // Now and then the finger slides off before it lifts, which must not click.
  plat::Vec3 release = at;
  if (chance(0.15)) release = point_in_view(app.input().camera);
  tap(app, at, release);
  return true;
}

// Decides whether a press here may go ahead, given the control it would hit. A yes for one of the
// two leaving buttons also counts a leave, and for the exit button it empties the budget, so ask
// once per press and right before tapping.
bool Monkey::allowed(plat::App& app, plat::Vec3 at) {
  const plat::Control* c = app.scene()->control_at(at);
  if (!c) return true;
  const std::string& name = c->object().name;
  if (name == "ContinueNoButton") {
    // The dialog shows only briefly before the autoplayer answers it, so this is rare enough.
    if (!chance(rates_.drop_saved_match)) return false;
  } else if (name == "ExitYesButton") {
    // A whole saved-up leave is needed; a partly filled budget refuses the button and stays as it
    // is.
    if (leave_budget_ < 1) return false;
    leave_budget_ = 0;
  } else {
    return true;
  }
  ++leaves;
  return true;
}

void Monkey::tap(plat::App& app, plat::Vec3 at, plat::Vec3 release) {
  if (app.log().enabled()) {
    const plat::Control* c = app.scene()->control_at(at);
    char line[160];
    std::snprintf(line, sizeof line, "monkey: t=%.3f press (%.2f, %.2f) on %s, release (%.2f, %.2f)", app.now(), at.x,
                  at.y, c ? c->object().name.c_str() : "no control", release.x, release.y);
    app.log().write(line);
  }
  ++presses;
  // With hands set, the press is theirs to carry out and nothing is queued here; it has already
  // been counted and logged.
  if (hands) return hands->tap(app, at, release);
  float sx = 0, sy = 0, rx = 0, ry = 0;
  app.input().camera.world_to_screen(at, sx, sy);
  app.input().camera.world_to_screen(release, rx, ry);
  app.input().push({plat::PointerEvent::Type::down, sx, sy});
  // The move is sent only if the finger lifts somewhere else, so an ordinary tap is just down and
  // up.
  if (rx != sx || ry != sy) app.input().push({plat::PointerEvent::Type::move, rx, ry});
  app.input().push({plat::PointerEvent::Type::up, rx, ry});
}

// ---- the checker ----

void MatchChecker::attach(plat::App& app) {
  app_ = &app;
  // Forgetting the scene makes current() return null until after_frame() has looked up the objects
  // of the scene in play.
  scene_ = nullptr;
}

void MatchChecker::fail(const std::string& what) {
  // The first problem stays: later ones are often mere consequences of it and would hide the
  // cause.
  if (problem.empty()) problem = what;
}

bool MatchChecker::shown(int panel) const {
  const plat::Object* o = t_.panels[static_cast<std::size_t>(panel)];
  return o && plat::Scene::shown(*o);
}

bool MatchChecker::in_play() const {
  return t_.calls && t_.calls->play_started && !t_.gc->end_game_flag;
}

// Returns the seat from 1 to 4 whose turn it is, or 0 when the trick is complete or the leader
// cannot be told. It is worked out from the board and earlier tricks, so it can be held against
// what the game does.
int MatchChecker::seat_to_play(const card_codes::Cards& board) const {
  const GameControllerScript& gc = *t_.gc;
  if (board.size() >= 4) return 0;
  // Seats follow in order and wrap after 4: a board ending with seat 3's card gives 4, one ending
  // with seat 4's gives 1.
  if (!board.empty()) return board.back()[0] - '0' == 4 ? 1 : board.back()[0] - '0' + 1;
  // state.turn counts from 0 and seats from 1, so a turn of 2 means seat 3 leads the first trick.
  if (gc.state.deal.tricks_done() == 0) return gc.state.turn + 1;
  // The winner leads the next trick. If the checker has not recorded one in this deal, the winner
  // is worked out below from the cards kept for the last-trick viewer, whose first entry gives the
  // suit led.
  if (last_winner_ != 0) return last_winner_;
  static const card_codes::Cards none;
  const auto& last = gc.lastHand ? gc.lastHand->last_hand_cards : none;
  return last.empty() ? 0 : card_codes::winner_of_trick(last, last.front().substr(1, 1));
}

void MatchChecker::after_frame(plat::App& app) {
  if (failed()) return;
  plat::Scene* s = app.scene();
  const double dt = app.delta();
  if (!s || s->index() != scenes::kGame) {
    scene_ = nullptr;
    away_time_ += dt;
    // The time adds up across all scenes away from the table and goes back to 0 only there, so
    // wandering between menus does not extend the limit.
    if (away_time_ > away_bound_seconds) {
      stalled = true;
      fail("no way back to the table: " + std::to_string(static_cast<int>(away_time_)) + " s in scene " +
           (s ? s->name() : std::string("none")));
    }
    return;
  }
  away_time_ = 0;
  if (s != scene_) {
    // The table was left and came back: the deal in progress is gone.
    scene_ = s;
    // These pointers belong to the scene that is gone, so the whole set is cleared and looked up
    // again in the new one.
    t_ = {};
    t_.gc = s->find<GameControllerScript>();
    t_.calls = s->find<CallingTricks>();
    t_.cont = s->find<ContinueGame>();
    for (std::size_t i = 0; i < t_.panels.size(); ++i) t_.panels[i] = s->find_object(kPanels[i]);
    deal_time_ = paused_time_ = 0;
    held_.fill({});
    last_scale_.fill(0);
    last_winner_ = tricks_seen_ = 0;
    // No real count is -1, so the next check_store() compares everything instead of trusting its
    // earlier result.
    checked_commits_ = checked_games_ = -1;
  }
  if (!t_.gc) return fail("the game scene has no match controller");
  for (std::size_t i = 0; i < t_.panels.size(); ++i) {
    const plat::Object* o = t_.panels[i];
    const float scale = o ? o->transform.scale.x : 0;
    // A panel that is shrinking is on its way out and no longer counts as open: at scale 0.8 after
    // 1.0 it is still shown, but open_ is false. Without this, input turned on during the closing
    // animation would be reported.
    open_[i] = o && plat::Scene::shown(*o) && scale >= last_scale_[i];
    last_scale_[i] = scale;
  }
  // This comes first because the checks after it read cards_. As fail() keeps the first problem,
  // the order also decides which one is reported.
  check_cards(*s);
  if (in_play()) check_places();
  if (!failed()) check_arrangement(*s);
  check_input();
  check_store(app);
  check_progress(app);
}

// Rebuilds cards_ from the scene and requires one object for each of the 52 faces, the same
// objects in the match's own table, and a full pack. An early return leaves cards_ short, which is
// why later checks test for 52.
void MatchChecker::check_cards(plat::Scene& s) {
  cards_.clear();
  std::array<bool, 52> seen{};
  for (plat::Object* o : s.objects()) {
    if (!o->get<Selectable>()) continue;
    const int index = card_codes::face_index(o->name);
    if (index < 0) return fail("a card object is named \"" + o->name + "\"");
    if (seen[static_cast<std::size_t>(index)]) return fail("two card objects are " + o->name);
    seen[static_cast<std::size_t>(index)] = true;
    cards_.emplace_back(o, index);
  }
  std::sort(cards_.begin(), cards_.end());
  if (cards_.empty()) {
    // Until the continue dialog is answered there is no match, so no cards.
    if (!t_.cont || t_.cont->answered) fail("no card objects, and no continue dialog waiting for an answer");
    return;
  }
  if (cards_.size() != 52) return fail(std::to_string(cards_.size()) + " card objects instead of 52");
  for (const auto& [o, index] : cards_)
    if (t_.gc->card_objects[static_cast<std::size_t>(index)] != o)
      return fail("the match finds another object for " + o->name);
  // The set drops doubles, so a pack of 52 in which one card appears twice passes the size test
  // but gives a set of 51.
  rules::CardSet pack;
  for (const rules::Card c : t_.gc->state.playingCards) pack.add(c);
  if (t_.gc->state.playingCards.size() != 52 || pack.size() != 52)
    return fail("the pack (playingCards) holds " + std::to_string(t_.gc->state.playingCards.size()) + " cards, " +
                std::to_string(pack.size()) + " of them different");
}

// Judges a card by where its move will end and not by where it is now, so cards in flight, and a
// table that is just being rearranged, do not raise false alarms.
void MatchChecker::check_arrangement(plat::Scene& s) {
  if (cards_.size() != 52) return;
  const GameControllerScript& gc = *t_.gc;
  const bool portrait = arrangement::portrait(s);
  // Your rows, a card lifted under the pointer or the focus still in its row.
  const auto in_your_rows = [portrait](float y) {
    constexpr float kGive = 0.3f;
    // The wide layout has one row at y -4.05 with a give of 0.3: a card at -3.8 is within it, one
    // at -3.7 is not.
    if (!portrait) return std::fabs(y + 4.05f) < kGive;
    return std::fabs(y - portrait_table::kBackRowY) < kGive || std::fabs(y - portrait_table::kFrontRowY) < kGive;
  };
  const char* shown = portrait ? "portrait" : "wide";
  for (const rules::Card c : gc.state.deal.hand(rules::Seat::You).set()) {
    const plat::Object* o = gc.card_object(c);
    const plat::Vec3 rest = s.tweens().resting(*o, plat::TweenKind::move);
    if (!in_your_rows(rest.y))
      return fail(c.code() + " of your hand comes to rest at y " + std::to_string(rest.y) + " in the " + shown +
                  " arrangement");
  }
  for (const rules::Play& play : gc.state.board) {
    const auto taken = [&play](const SeatState& seat) {
      return std::count(seat.won.begin(), seat.won.end(), play.card) > 0;
    };
    // A card already among a seat's won cards is being taken off the table, so its place there no
    // longer binds it.
    if (std::any_of(gc.state.seats.begin(), gc.state.seats.end(), taken) || !gc.thrown(play.card)) continue;
    const plat::Vec3 rest = s.tweens().resting(*gc.card_object(play.card), plat::TweenKind::move);
    const plat::Vec3 place = gc.table_place(play.seat);
    // The small tolerance absorbs float rounding; both places are computed values and need not
    // agree to the last bit.
    if (std::fabs(rest.x - place.x) > 1e-3f || std::fabs(rest.y - place.y) > 1e-3f)
      return fail(play.card.code() + " on the table comes to rest at (" + std::to_string(rest.x) + ", " +
                  std::to_string(rest.y) + "), not at its seat's place in the " + shown + " arrangement");
  }
}

// Requires that during play each card is in exactly one place: a hand, the board or the completed
// tricks. Three tallies indexed by face are filled first, then compared card by card.
void MatchChecker::check_places() {
  if (cards_.size() != 52) return;
  const GameControllerScript& gc = *t_.gc;
  const card_codes::Cards& board = card_codes::entries_of(gc.state.board);
  if (board.size() > 4) return fail("the board holds " + std::to_string(board.size()) + " entries " + list(board));
  std::array<int, 52> board_seat{};  // 0: not on the board
  for (const std::string& e : board) {
    if (!well_formed_entry(e)) return fail("a board entry reads \"" + e + "\"");
    // A reference into the table: a value other than 0 means an earlier entry already named this
    // card, whichever seat played it.
    int& seat = board_seat[static_cast<std::size_t>(card_codes::face_index(e.substr(1)))];
    if (seat) return fail("the board holds " + e + " twice");
    seat = e[0] - '0';
  }
  // The trick the deal plays is the one on the table, which keeps a finished trick until it is collected.
  const card_codes::Cards under_way = card_codes::entries_of(gc.state.deal.board());
  // The deal clears its trick at the fourth card while the table still shows all four, so an empty
  // trick beside a board of four is in order.
  if (under_way != board && !(board.size() == 4 && under_way.empty()))
    return fail("the deal's trick " + list(under_way) + " is not the table's " + list(board));

  std::array<int, 52> hands{}, tricks{};
  for (const rules::Seat seat : rules::kSeats)
    for (const rules::Card c : gc.state.deal.hand(seat)) ++hands[static_cast<std::size_t>(c.face_index())];
  for (const rules::Card c : gc.state.nxt_deck) ++tricks[static_cast<std::size_t>(c.face_index())];
  // The deal counts a trick at its fourth card; the trick loop collects it a moment later.
  const std::size_t counted = 4 * static_cast<std::size_t>(gc.state.deal.tricks_done());
  if (gc.state.nxt_deck.size() != counted && !(board.size() == 4 && gc.state.nxt_deck.size() + 4 == counted))
    return fail(std::to_string(gc.state.nxt_deck.size()) + " cards among the completed tricks after " +
                std::to_string(gc.state.deal.tricks_done()) + " tricks");

  // One place is in order for a moment: a complete trick stays on the board until its cards are
  // collected.
  bool collecting = board.size() == 4;
  // Stays true only if all four board cards are already among the completed tricks, so a trick
  // collected in part is reported below.
  for (const std::string& e : board)
    collecting = collecting && tricks[static_cast<std::size_t>(card_codes::face_index(e.substr(1)))];
  // The names have to follow face_index order, since i picks both the name and the tallies;
  // otherwise a message would name the wrong card.
  static const card_codes::Cards deck = card_codes::GenerateDeck();
  for (std::size_t i = 0; i < 52; ++i) {
    const std::string& card = deck[i];
    const bool on_board = board_seat[i] != 0;
    if (hands[i] > 1) return fail(card + " is in two hands");
    if (tricks[i] > 1) return fail(card + " is twice among the completed tricks");
    if (on_board && hands[i])
      return fail(card + " is on the board for seat " + std::to_string(board_seat[i]) + " and in a hand");
    if (on_board && tricks[i]) {
      if (!collecting) return fail(card + " is both on the board and among the completed tricks");
      continue;
    }
    // Doubles within one place and clashes with the board are dealt with above, so a sum of 2 here
    // can mean just one thing: a hand and the completed tricks both have the card.
    const int places = hands[i] + (on_board ? 1 : 0) + tricks[i];
    if (places == 0) return fail(card + " is in no hand, not on the board and not among the completed tricks");
    if (places > 1) return fail(card + " is in a hand and among the completed tricks");
  }
}

void MatchChecker::check_input() {
  const GameControllerScript& gc = *t_.gc;
  // Only input that is on gets checked. Input that wrongly stays off shows up as a deal that does
  // not move on, in check_progress().
  if (!gc.input_enabled()) return;
  if (!in_play()) return fail("card input is on outside play");
  const int seat = seat_to_play(card_codes::entries_of(gc.state.board));
  if (seat != 1) return fail("card input is on while seat " + std::to_string(seat) + " is to play");
  // Both the controller's flag and the panel itself are asked, so the two falling out of step is
  // noticed as well.
  if (gc.viewer_open() || open_[1]) return fail("card input is on while the last-trick viewer is open");
  // The score card holds only the turn it interrupted: the trick loop may ask the human seat while
  // it is open.
  if (gc.card_input().held_by(LastHand::kHoldReason))
    return fail("card input is on while the last-trick viewer still owes it back");
  if (gc.card_input().held_by(PopulateGrid::kHoldReason))
    return fail("card input is on while the score card still owes it back");
  if (!gc.YourTurnText || !plat::Scene::shown(*gc.YourTurnText))
    return fail("card input is on but the turn indicator is not showing");
}

int MatchChecker::stored_int(plat::App& app, const std::string& key) const {
  if (!stored) return app.prefs().get_int(key);
  const auto it = stored->values.find(key);
  // A missing key reads as 0, so a match with no finished deal passes without an entry for its
  // count.
  if (it == stored->values.end()) return 0;
  const int* v = std::get_if<int>(&it->second);
  // An entry of another type becomes a number far from ordinary scores, so it is reported as a
  // mismatch and not mistaken for a missing one.
  return v ? *v : -999999;
}

void MatchChecker::check_store(plat::App& app) {
  if (cards_.empty()) return;  // the match is not set up yet
  const GameControllerScript& gc = *t_.gc;
  const std::array<const std::vector<int>*, 4> scores = {&gc.state.seats[0].scores, &gc.state.seats[1].scores, &gc.state.seats[2].scores,
                                                          &gc.state.seats[3].scores};
  // Only a commit or a change of the match can break it; compare again only then.
  const int commits = stored ? stored->commits : -2;
  bool same = commits == checked_commits_ && commits != -2 && gc.state.no_of_games == checked_games_;
  for (std::size_t i = 0; i < 4 && same; ++i) same = *scores[i] == checked_lists_[i];
  if (same) return;
  checked_commits_ = commits;
  checked_games_ = gc.state.no_of_games;
  for (std::size_t i = 0; i < 4; ++i) checked_lists_[i] = *scores[i];

  const int n = gc.state.no_of_games;
  const int nog = stored_int(app, pref::kNoOfGames.name);
  if (nog != n)
    return fail("the store holds NOG " + std::to_string(nog) + " with " + std::to_string(n) + " deals finished");
  for (std::size_t k = 0; k < 4; ++k) {
    const pref::IntList& key = *pref::kScoreLists[k];
    const std::vector<int>& list = *scores[k];
    // The length is tested before the entries because the loop below indexes the list up to n:
    // after 3 deals it reads entries 0 to 2.
    if (list.size() != static_cast<std::size_t>(n))
      return fail(std::string(key.prefix) + " list holds " + std::to_string(list.size()) + " scores after " +
                  std::to_string(n) + " deals");
    for (int i = 0; i < n; ++i) {
      const int v = stored_int(app, pref::entry_name(key, i));
      if (v != list[static_cast<std::size_t>(i)])
        return fail("the store holds " + pref::entry_name(key, i) + " = " + std::to_string(v) + ", the match " +
                    std::to_string(list[static_cast<std::size_t>(i)]));
    }
  }
}

// What waits for the player: the viewer and the settings dialog hold the loop, and so does a finished
// trick that waits for a tap; the score card, the game-over dialog and the continue dialog hold the
// human seat. The exit confirmation holds nothing.
bool MatchChecker::paused() const {
  // Empty cards_ stands for the continue dialog, as no cards exist until it is answered.
  return t_.gc->play_hold().held() || t_.gc->trick_waits_for_tap() || shown(0) || shown(2) || cards_.empty();
}

// Wider than paused(): it is also true while the human seat may call or play a card. Away from the
// table it is false.
bool MatchChecker::held() const {
  if (!scene_ || !t_.gc) return false;
  return paused() || t_.gc->input_enabled() || (t_.calls && t_.calls->input_enabled);
}

// Runs two clocks, so that a long wait for the player is not charged to the deal. With 10 s of
// play, a pause of 30 s and 5 s more of play, deal_time_ stands at 15 s. The pause clock starts
// again at each pause.
void MatchChecker::check_progress(plat::App& app) {
  const double dt = app.delta();
  if (paused()) {
    paused_time_ += dt;
    if (paused_time_ > paused_bound_seconds) {
      stalled = true;
      fail("held for " + std::to_string(static_cast<int>(paused_time_)) + " s, waiting on " + waiting_on());
    }
    return;
  }
  paused_time_ = 0;
  deal_time_ += dt;
  if (deal_time_ > deal_bound_seconds) {
    stalled = true;
    fail("a deal has run " + std::to_string(static_cast<int>(deal_time_)) + " s of game time, waiting on " +
         waiting_on());
  }
}

// Builds the text for a stall: first what the game is waiting for, then its flags, the panels
// showing and the sequences still running. The branches go from the most specific wait to the
// distribution, which is what remains when none of the others fits.
std::string MatchChecker::waiting_on() const {
  const GameControllerScript& gc = *t_.gc;
  plat::Scene& s = gc.scene();
  std::ostringstream out;
  if (cards_.empty()) {
    out << "the continue dialog's answer";
  } else if (gc.trick_waits_for_tap()) {
    out << "the tap that ends trick " << gc.state.deal.tricks_done() << "'s wait";
  } else if (in_play()) {
    const int seat = seat_to_play(card_codes::entries_of(gc.state.board));
    out << "play of deal " << gc.state.no_of_games + 1 << ", trick "
        << gc.state.deal.tricks_done() + (gc.state.board.size() == 4 ? 0 : 1)
        << ", board " << list(card_codes::entries_of(gc.state.board));
    if (seat) out << ", seat " << seat << " to play";
    else out << ", the trick being resolved or collected";
  } else if (gc.end_game_flag) {
    out << "the end of deal " << gc.state.no_of_games << ": the score card's close";
  } else if (t_.calls && plat::Scene::shown(t_.calls->object())) {
    out << "the calls (caller_cnt " << t_.calls->caller_cnt << ", OK pressed " << t_.calls->ok_btn_pressed_flag
        << ", call buttons on " << t_.calls->input_enabled << ")";
  } else {
    out << "the distribution";
  }
  out << "; input_enabled " << gc.input_enabled() << ", wait_flag " << gc.viewer_open() << ", end_game_flag "
      << gc.end_game_flag;
  out << "; showing:";
  for (std::size_t i = 0; i < t_.panels.size(); ++i)
    if (shown(static_cast<int>(i))) out << " " << kPanels[i];
  if (gc.YourTurnText && plat::Scene::shown(*gc.YourTurnText)) out << " YourTurnText";
  std::map<std::string, int> owners;
  // Sequences are grouped by the type of their owner, so several of one kind appear as a single
  // name with a count.
  for (const plat::Component* c : s.scheduler().owners()) ++owners[c ? type_name(*c) : "no owner"];
  out << "; sequences:";
  if (owners.empty()) out << " none";
  for (const auto& [name, count] : owners) out << " " << name << " x" << count;
  const double due = s.scheduler().next_due(s.app().now());
  // A due time this large is taken as nothing being scheduled, and is left out.
  if (due < 1e300) out << " (next due in " << due - s.app().now() << " s)";
  return out.str();
}

GameControllerScript* MatchChecker::current() const {
  // The found pointers hold only for the scene after_frame() last saw. An event that arrives
  // during a scene change gets null and skips the checks, but is still passed on to next.
  return app_ && scene_ && app_->scene() == scene_ ? t_.gc : nullptr;
}

void MatchChecker::on_calls_made() {
  last_winner_ = tricks_seen_ = 0;
  held_.fill({});
  if (GameControllerScript* gc = current())
    for (const rules::Seat seat : rules::kSeats) {
      const rules::Hand& hand = gc->state.deal.hand(seat);
      if (hand.size() != 13)
        fail("seat " + std::to_string(rules::number_of(seat)) + " was dealt " + std::to_string(hand.size()) + " cards");
      // The checker keeps its own copy of the hands as dealt; on_throw() judges against this and
      // not against the deal, which has already changed by then.
      held_[static_cast<std::size_t>(rules::index_of(seat))] = hand.set();
    }
  if (next) next->on_calls_made();
}

// Runs after the throw: the board already ends with the card and the deal has taken it from the
// hand. The position before it is rebuilt by dropping the last entry and using the checker's own
// copy of the hand.
void MatchChecker::on_throw(rules::Seat seat, rules::Card thrown, int mrk) {
  GameControllerScript* gc = current();
  if (gc) {
    const int player = rules::number_of(seat);
    const std::string who = "seat " + std::to_string(player), card = thrown.code();
    card_codes::Cards before = card_codes::entries_of(gc->state.board);
    rules::CardSet& held = held_[static_cast<std::size_t>(rules::index_of(seat))];
    card_codes::Cards hand;
    // Listed before the card is removed below, because the rule on following suit depends on the
    // full hand, the thrown card included.
    for (const rules::Card c : held) hand.push_back(c.code());
    if (before.empty() || before.back() != std::to_string(player) + card) {
      fail(who + " threw " + card + " but the board ends " + (before.empty() ? "empty" : before.back()));
    } else {
      before.pop_back();
      // With cards of seats 3 and 4 left in before, the expected seat is 1.
      const int expected = seat_to_play(before);
      // Empty when the card opens the trick, as no suit has been led yet.
      const std::string led = before.empty() ? std::string{} : before.front().substr(1, 1);
      if (expected != player)
        fail(who + " threw " + card + " on " + list(before) + " while seat " + std::to_string(expected) +
             " was to play");
      else if (!held.contains(thrown))
        fail(who + " threw " + card + ", which is not in its hand " + list(hand));
      else if (!card_codes::validate_card(hand, before, led, card))
        fail(who + " threw " + card + " on " + list(before) + " holding " + list(hand) + ": it must follow suit");
      else if (gc->state.deal.hand(seat).contains(thrown))
        fail(who + " threw " + card + " but the deal has it still in the hand");
    }
    // Removed even after a failed check, so the copy keeps step with the throws.
    held.remove(thrown);
  }
  if (next) next->on_throw(seat, thrown, mrk);
}

void MatchChecker::on_trick(rules::Seat winner_seat) {
  GameControllerScript* gc = current();
  if (gc) {
    const card_codes::Cards& board = card_codes::entries_of(gc->state.board);
    // A set, so that four entries from only three seats are caught: the board's size alone would
    // pass them.
    std::set<char> seats;
    for (const std::string& e : board)
      if (well_formed_entry(e)) seats.insert(e[0]);
    if (board.size() != 4 || seats.size() != 4) {
      fail("a trick was resolved on the board " + list(board));
    } else {
      const int rightful = card_codes::winner_of_trick(board, board.front().substr(1, 1));
      const int winner = rules::number_of(winner_seat);
      if (winner != rightful)
        fail("the trick " + list(board) + " went to seat " + std::to_string(winner) + " instead of seat " +
             std::to_string(rightful));
      // Keeps the winner by the rules and not the one reported, so the next lead is also measured
      // against the rules.
      last_winner_ = rightful;
    }
    ++tricks_seen_;
  }
  if (next) next->on_trick(winner_seat);
}

void MatchChecker::on_deal_scored() {
  GameControllerScript* gc = current();
  if (gc) {
    int taken = 0;
    for (const rules::Seat seat : rules::kSeats) taken += gc->state.deal.taken(seat);
    // Two separate counts have to reach 13: the tricks this checker saw resolved and the tricks
    // the deal credits to the seats.
    if (tricks_seen_ != 13 || taken != 13)
      fail("a deal was scored after " + std::to_string(tricks_seen_) + " tricks, " + std::to_string(taken) +
           " of them counted to the seats");
  }
  // Restarted even if the checks above were skipped, so the next deal gets its full time limit.
  deal_time_ = 0;
  if (next) next->on_deal_scored();
}

void MatchChecker::on_game_over(const std::string& title, const std::string& detail) {
  if (next) next->on_game_over(title, detail);
}

// ---- pacing ----

void PaceChecker::began(plat::PaceKey key, double seconds) {
  const double now = frame_wall();
  // A key that begins again replaces its earlier start, so the end is measured from the latest
  // one.
  running_[key] = {now, seconds};
  // Entries whose end is not reported would pile up. Above 4096 of them, and at most about once a
  // minute, those older than an hour are dropped; ended() ignores a key it does not find.
  if (running_.size() > 4096 && now - pruned_at_ > 60) {
    pruned_at_ = now;
    std::erase_if(running_, [now](const auto& e) { return now - e.second.wall > 3600; });
  }
}

void PaceChecker::ended(plat::PaceKey key) {
  const auto it = running_.find(key);
  if (it == running_.end()) return;
  const double took = frame_wall() - it->second.wall, length = it->second.seconds;
  running_.erase(it);
  ++checked;
  // Only ending too early is a problem; a slow frame may stretch the time freely. If slack_ were
  // 0.02, a tween of 0.5 s that took 0.47 s would be reported and one that took 0.49 s would not.
  if (took + slack_ >= length || failed()) return;
  char line[160];
  std::snprintf(line, sizeof line, "pacing: a %s of %.3f s of game time ended after %.3f s of wall time",
                key.tween ? "tween" : "timed wait", length, took);
  problem = line;
}

// Adds up the time on the CPU, in nanoseconds, of the threads the process has now, or returns -1
// where none can be read. A thread that has ended is no longer listed, so a later total can be
// lower than an earlier one.
long long process_cpu_ns() {
  DIR* tasks = opendir("/proc/self/task");
  if (!tasks) return -1;
  long long total = 0;
  bool any = false;
  while (const dirent* d = readdir(tasks)) {
    if (d->d_name[0] == '.') continue;
    const std::string path = std::string("/proc/self/task/") + d->d_name + "/schedstat";
    // A thread can end between the listing and this open; it is then skipped.
    if (FILE* f = std::fopen(path.c_str(), "r")) {
      long long ns = 0;
      if (std::fscanf(f, "%lld", &ns) == 1) {
        total += ns;
        any = true;
      }
      std::fclose(f);
    }
  }
  closedir(tasks);
  return any ? total : -1;
}

// ---- crash report ----

namespace {
std::uint64_t g_seed = 0;
const char* g_program = "";
// Atomic because the handler may interrupt the program at any point, even in the middle of
// note_frame().
std::atomic<std::int64_t> g_frame{0};
std::atomic<std::int64_t> g_millis{0};

// Only what a signal handler may do: digits into a buffer, one write.
char* put(char* p, const char* s) {
  while (*s) *p++ = *s++;
  // Returns the new end of the text so that calls can be chained; no closing zero is written, as
  // the final write takes a length.
  return p;
}
char* put(char* p, std::uint64_t v) {
  // The digits come out last first and are copied back in reverse. 24 places are enough for the 20
  // digits of the largest 64-bit value, and the do loop makes 0 print as "0".
  char digits[24];
  int n = 0;
  do digits[n++] = static_cast<char>('0' + v % 10);
  while ((v /= 10) != 0);
  while (n) *p++ = digits[--n];
  return p;
}

extern "C" void on_crash(int sig) {
  // The program's name shares these 256 bytes with the fixed text and four numbers, and put() does
  // not test for the end, so the name has to be short.
  char line[256];
  char* p = put(line, g_program);
  p = put(p, ": crash (signal ");
  p = put(p, static_cast<std::uint64_t>(sig));
  p = put(p, ") at seed ");
  p = put(p, g_seed);
  p = put(p, ", frame ");
  p = put(p, static_cast<std::uint64_t>(g_frame.load()));
  p = put(p, ", game time ");
  const auto ms = static_cast<std::uint64_t>(g_millis.load());
  p = put(p, ms / 1000);
  p = put(p, ".");
  // The milliseconds need their leading zeros: 61007 ms gives 61, a point, then frac 7 with two
  // zeros before it, so 61.007.
  const std::uint64_t frac = ms % 1000;
  if (frac < 100) p = put(p, "0");
  if (frac < 10) p = put(p, "0");
  p = put(p, frac);
  p = put(p, " s\n");
  [[maybe_unused]] const auto written = write(STDERR_FILENO, line, static_cast<std::size_t>(p - line));
  // With the default action back in place, raising the signal again ends the process with the true
  // cause in its exit status. If the handler stayed, it would catch its own signal.
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}
}  // namespace

void install_crash_report(std::uint64_t seed, const char* program) {
  // The seed and name are set before the handlers go in, so even an immediate crash reports them.
  // Only the pointer to the name is kept, so its text has to live as long as the process.
  g_seed = seed;
  g_program = program;
  for (int sig : {SIGSEGV, SIGABRT, SIGFPE, SIGBUS, SIGILL}) std::signal(sig, on_crash);
}

// Call it once per frame, or a crash report shows an old position. The time is cut to whole
// milliseconds: 12.3456 s is kept as 12345.
void note_frame(std::int64_t frame, double game_time) {
  g_frame = frame;
  g_millis = static_cast<std::int64_t>(game_time * 1000);
}
