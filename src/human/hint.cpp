/*
 * Fetches the expert's choice for the human's seat and shows it. ask starts a search and keeps its
 * ticket, call_ or card_; update polls the tickets each frame, and when one is ready it puts the
 * choice on the table, shows the words and empties the ticket. An empty ticket therefore means
 * that nothing is pending, which both ask and run_frames_until_shown rely on. When the human's
 * turn is over, clear drops tickets, glow and words together, so a late answer is not shown in
 * another turn. place_words fits the words again whenever the free room changes.
 */
#include "human/hint.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "human/calling_tricks.h"
#include "human/user_input.h"
#include "match/game_controller.h"
#include "platform/core/app.h"
#include "platform/core/scene.h"
#include "platform/core/text_measure.h"
#include "platform/core/ui.h"
#include "table/last_hand.h"

namespace {
// The glow shows this much around the card.
constexpr float kGlowMargin = 0.09f;
constexpr plat::Vec3 kShown{1, 1, 1};
constexpr plat::Vec3 kHidden{0, 0, 0};

// Visibility is kept in the scale alone, and update reads reason_text's scale back to tell whether
// there is something to clear.
void show(plat::Object* o, bool on) {
  if (o) o->transform.scale = on ? kShown : kHidden;
}

template <class Decision>
bool answered(const expert::Ticket<Decision>& t) {
  // With search_within_frame set, this blocks until the answer is there; otherwise it only polls,
  // and the frame goes on without an answer.
  if (ExpertSeats::search_within_frame) t.wait();
  return t.ready();
}

std::string card_words(rules::Card c) {
  static const char* const ranks[] = {"2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K", "A"};
  static const char* const suits[] = {"\u2663", "\u2666", "\u2665", "\u2660"};  // clubs, diamonds, hearts, spades
  // Ranks run from 2 to 14, so rank 2 is entry 0 and rank 14 is the ace at entry 12. The suits'
  // order has to match rules::index_of.
  return std::string(ranks[c.rank() - 2]) + suits[rules::index_of(c.suit())];
}

// Never a "-0.0".
std::string points(double mean, int decimals) {
  const double scale = std::pow(10.0, decimals);
  char text[32];
  // Adding 0.0 turns a negative zero into a plain one: -0.04 at one decimal rounds to -0.0, and
  // the sum prints as "0.0".
  std::snprintf(text, sizeof text, "%.*f", decimals, std::round(mean * scale) / scale + 0.0);
  return text;
}

// One decimal, or two where one would show the choice and the next best alike.
std::string found(double mean, const std::string& next, double next_mean) {
  // 5.32 against 5.28 would read 5.3 twice, so both get two decimals. 5.321 against 5.319 stay
  // alike even then, and the line ends in "too".
  const int decimals = points(mean, 1) == points(next_mean, 1) ? 2 : 1;
  const std::string shown = points(mean, decimals), next_shown = points(next_mean, decimals);
  return "\n" + shown + " points on average over the hands the others may hold; " + next + " " + next_shown +
         (shown == next_shown ? " too" : "");
}
}  // namespace

std::string hint_words(const expert::CardDecision& d) {
  std::string words = card_words(d.card) + ": " + std::string(expert::reason_text(d.reason));
  if (!d.next_best) return words;
  // Relies on the chosen card being among the first score_count scores whenever next_best is set,
  // as the result is used without a check for the end.
  const auto chosen = std::find_if(d.scores.begin(), d.scores.begin() + d.score_count,
                                   [&d](const expert::CardScore& s) { return s.card == d.card; });
  return words + found(chosen->mean_score, card_words(d.next_best->card), d.next_best->mean_score);
}

std::string hint_words(const expert::CallDecision& d) {
  std::string words = "Call " + std::to_string(d.call) + ": " + std::string(expert::reason_text(d.reason));
  // Zero stands for no next best. The means are indexed by the call itself, so the mean for a call
  // of 3 is at mean_score[3].
  if (d.next_best == 0) return words;
  return words + found(d.mean_score[d.call], "calling " + std::to_string(d.next_best) + ":", d.mean_score[d.next_best]);
}

void Hint::start() {
  gc_ = scene().find<GameControllerScript>();
  calls_ = scene().find<CallingTricks>();
  input_ = scene().find<UserInput>();
  clear();
  show(button, false);
}

bool Hint::human_to_call() const { return calls_ && calls_->input_enabled; }

bool Hint::human_to_play() const {
  if (!gc_ || !gc_->human_turn_shows() || gc_->state.deal.hand(rules::Seat::You).empty()) return false;
  // The flag stays up a moment after the human's card; the seat must really be the one to play.
  const expert::SeatKnowledge k = ExpertSeats::knowledge_of(gc_->state, app().prefs(), rules::Seat::You);
  return expert::read_facts(k).to_play == rules::Seat::You;
}

void Hint::ask() {
  if (human_to_call()) {
    // Neither ready nor dropped means the search is still running, so a second press leaves it
    // alone instead of starting another.
    if (!call_.ready() && !call_.dropped()) return;
    call_ = gc_->experts.ask_call(gc_->state, app().prefs(), rules::Seat::You);
  } else if (human_to_play()) {
    if (!card_.ready() && !card_.dropped()) return;
    card_ = gc_->experts.ask_card(gc_->state, app().prefs(), rules::Seat::You);
  } else {
    return;
  }
  show_reason("thinking ...");
  start_sequence(run_frames_until_shown());
}

plat::Sequence Hint::run_frames_until_shown() {
  // A shown answer empties its ticket.
  co_await plat::until([this] { return call_.dropped() && card_.dropped(); });
}

void Hint::update() {
  const bool calling = human_to_call(), playing = !calling && human_to_play();
  show(button, calling || playing);
  if (!calling && !playing) {
    // Under the last-trick viewer the turn is still the human's: the hint waits for it to close.
    if (gc_ && gc_->card_input().held_by(LastHand::kHoldReason)) return;
    // The "thinking ..." line counts as shown too, so a turn that ends during a search also gets
    // here, and clear drops the pending ticket.
    if (!marked_.empty() || (reason_text && reason_text->transform.scale.x != 0)) clear();
    return;
  }
  if (calling && answered(call_)) {
    const expert::CallDecision& d = call_.get();
    calls_->set_your_count(d.call);
    show_reason(hint_words(d));
    // Emptied last, because d refers to the decision held by the ticket. It also ends the wait in
    // run_frames_until_shown and lets ask start a new search.
    call_ = {};
  }
  if (playing && answered(card_)) {
    const expert::CardDecision& d = card_.get();
    marked_ = d.card.code();
    // Enter plays what the hint names.
    if (input_) input_->focus_card(gc_->getCardObject(marked_));
    show_reason(hint_words(d));
    card_ = {};
  }
  if (!words_.empty()) place_words();
  // The glow follows the card as it lifts under the pointer.
  const plat::Object* card = marked_.empty() ? nullptr : gc_->getCardObject(marked_);
  if (!card || !glow) return;
  const auto* face = card->get<plat::Picture>();
  auto* pic = glow->get<plat::Picture>();
  if (!face || !pic) return;
  const float size = std::fabs(card->transform.scale.y);  // the card size setting's
  // The margin is added after scaling, so the rim keeps its width at every card size: a face 1
  // wide at size 1 gives 1.18.
  pic->width = face->width * size + 2 * kGlowMargin;
  pic->height = face->height * size + 2 * kGlowMargin;
  pic->order = face->order;
  const plat::Vec3 at = card->world_position();
  // A larger z lies further back, which puts the glow behind its card.
  glow->transform.position = {at.x, at.y, at.z + 0.5f};
  show(glow, true);
}

void Hint::show_reason(std::string_view words) {
  if (!reason_text) return;
  words_ = "Hint: " + std::string(words);
  // Forgetting the last rooms makes place_words fit the new words even when the rooms are the same
  // as before.
  placed_in_.clear();
  place_words();
  show(reason_text, true);
}

std::vector<Hint::Box> Hint::rooms() const {
  constexpr float kGap = 0.05f;
  // A card is 1 wide and 1.4 high at the Normal size; the side seats' cards of the trick lie on
  // their sides.
  constexpr float kHalfWidth = 0.5f, kHalfHeight = 0.7f;
  const bool calling = human_to_call() || !gc_;
  const float s = gc_ ? gc_->card_scale() : 1;
  const plat::Vec3 north = gc_ ? gc_->table_place(rules::Seat::North) : plat::Vec3{};
  const plat::Vec3 west = gc_ ? gc_->table_place(rules::Seat::West) : plat::Vec3{};
  // The words stand above whatever is in the middle: the call dialog during calling, otherwise the
  // upper edge of North's card in the trick.
  const float bottom = calling ? call_dialog_top : north.y + kHalfHeight * s;
  // Far enough left that, without a visible note, std::max below always picks the room's own left
  // edge.
  float left_edge = -1e9f;
  if (note && plat::Scene::shown(*note))
    if (const auto* b = note->get<plat::Button>()) left_edge = note->world_position().x + b->width / 2;
  std::vector<Box> out;
  // With the default values, a note whose right edge is at -5 moves the first room's left from
  // -6.15 to -4.95. During calling its bottom is 2.25 + 0.05 = 2.30, which leaves 1.27 of height
  // below its top at 3.57.
  for (const Room& r : {under_north_total, beside_north_total})
    out.push_back({std::max(r.left, left_edge + kGap), r.right, bottom + kGap, r.top});
  // West's card lies on its side, so its upper edge is half a card's width above its centre, not
  // half a height.
  if (!calling)
    out.push_back({north.x + kHalfWidth * s + kGap, beside_the_trick.right, west.y + kHalfWidth * s + kGap,
                   beside_the_trick.top});
  return out;
}

void Hint::place_words() {
  plat::Text* t = reason_text ? reason_text->get<plat::Text>() : nullptr;
  if (!t) return;
  const std::vector<Box> now = rooms();
  // update calls this every frame while there are words; comparing the rooms first saves measuring
  // the text again when nothing moved.
  if (now == placed_in_) return;
  placed_in_ = now;
  // Whole before cut short, then the largest.
  const auto better = [this](const plat::FittedText& a, const plat::FittedText& b) {
    // An ellipsis in the fitted text means it was cut, unless the words already contained one
    // themselves.
    const bool a_whole = a.text.find("\u2026") == std::string::npos || words_.find("\u2026") != std::string::npos;
    const bool b_whole = b.text.find("\u2026") == std::string::npos || words_.find("\u2026") != std::string::npos;
    return a_whole != b_whole ? a_whole : a.size > b.size;
  };
  plat::FittedText best;
  Box where{};
  for (const Box& b : now) {
    plat::FittedText f = plat::fit_text(words_, words_size, smallest_words, b.right - b.left, b.top - b.bottom, t->bold);
    // The first room is taken as a start, and a later one replaces it only when strictly better,
    // so on a tie the earlier room in the list wins.
    if (best.text.empty() || better(f, best)) {
      best = std::move(f);
      where = b;
    }
  }
  t->text = best.text;
  t->size = best.size;
  reason_text->transform.position = {(where.left + where.right) / 2, (where.bottom + where.top) / 2,
                                     reason_text->transform.position.z};
}

void Hint::clear() {
  words_.clear();
  placed_in_.clear();
  card_ = {};
  call_ = {};
  marked_.clear();
  show(glow, false);
  show(reason_text, false);
}
