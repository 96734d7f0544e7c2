#include "human/autoplayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/core/ui.h"
#include "match/card_codes.h"
#include "shell/arrangement.h"
#include "table/portrait_table.h"
#include "players/classic.h"
#include "rules/deal.h"

namespace {

// The index of the face a picture shows, -1 when it shows none.
int shown_face(const plat::Object& o) {
  const auto* pic = o.get<plat::Picture>();
  if (!pic || !pic->visible || pic->image.rfind("face:", 0) != 0) return -1;
  const int index = std::atoi(pic->image.c_str() + 5);
  return index >= 0 && index < 52 ? index : -1;
}

// The card a picture shows, when it shows a face; null otherwise.
const std::string* shown_card(const plat::Object& o) {
  static const card_codes::Cards deck = card_codes::GenerateDeck();
  const int index = shown_face(o);
  return index >= 0 ? &deck[static_cast<std::size_t>(index)] : nullptr;
}

// Where the player's own cards lie, and the middle of the table where tricks are played, in the
// wide arrangement and in the portrait one.
bool in_hand_row(plat::Vec3 p, bool portrait) {
  if (!portrait) return std::fabs(p.y + 4.0f) < 0.35f;
  return std::fabs(p.y - portrait_table::kBackRowY) < 0.35f || std::fabs(p.y - portrait_table::kFrontRowY) < 0.35f;
}
bool on_table(plat::Vec3 p, bool portrait) {
  if (!portrait) return std::fabs(p.x) < 2.2f && p.y > -1.2f && p.y < 2.6f;
  return std::fabs(p.x) < 2.2f && p.y > -2.3f && p.y < 2.6f;
}
// The hand read as one line: left to right, the portrait's back row before its front row.
float reading_place(plat::Vec3 p, bool portrait) {
  constexpr float kBetweenRows = (portrait_table::kBackRowY + portrait_table::kFrontRowY) / 2;
  return portrait && p.y < kBetweenRows ? p.x + 100 : p.x;
}

// A taken card hides the turn indicator within a frame or two; a tap that is still unanswered after
// this long was lost.
constexpr double kUntakenTap = 1.0;
// A hint that has not come in this long no longer holds the card back.
constexpr double kHintWait = 3.0;

bool may_be_card(const plat::Object& o) { return o.get<plat::Collider>() && o.get<plat::Picture>(); }

}  // namespace

const std::array<const char*, Autoplayer::kNameCount> Autoplayer::kNames = {
    "gameOverDialog", "GameOverOkButton", "continueGameDialog", "ContinueYesButton", "ContinueNoButton",
    "scoreCard", "ScoreCardCloseButton", "msgBox", "MsgBoxOkButton", "CallDialog", "YourTurnText",
    "YourTricksCntText", "CallCloseButton", "CallRightButton", "CallLeftButton", "CallOkButton", "PlayButton",
    "HintButton", "HintGlow", "HintText", "YourPits", "msgBoxDetail", "TrickWaitText", "GameNoText",
};

void Autoplayer::forget_if_changed(plat::Scene& scene) {
  if (found_in_ == scene.version()) return;
  looked_.fill(false);
  cards_found_ = false;
  found_in_ = scene.version();
}

plat::Object* Autoplayer::find(plat::Scene& scene, Name name) {
  forget_if_changed(scene);
  if (!looked_[name]) {
    found_[name] = scene.find_object(kNames[name]);
    looked_[name] = true;
  }
  return found_[name];
}

bool Autoplayer::fully_shown(plat::Scene& s, Name name, float full) {
  plat::Object* o = find(s, name);
  // The own scale first: it rules out a hidden dialog without walking its parents.
  return o && std::fabs(o->transform.scale.x - full) < 1e-3f && plat::Scene::shown(*o);
}

const std::vector<plat::Object*>& Autoplayer::card_objects(plat::Scene& scene) {
  forget_if_changed(scene);
  if (!cards_found_) {
    cards_ = card_objects_of(scene);
    cards_found_ = true;
  }
  return cards_;
}

std::vector<plat::Object*> Autoplayer::card_objects_of(plat::Scene& scene) {
  std::vector<plat::Object*> out;
  for (plat::Object* o : scene.objects())
    if (may_be_card(*o)) out.push_back(o);
  return out;
}

// A card is a world picture with a collider; whether an object belongs to the interface may change,
// so that is asked each time.
card_codes::Cards Autoplayer::hand_among(const std::vector<plat::Object*>& objects) {
  std::vector<std::pair<float, std::string>> row;
  const bool portrait = !objects.empty() && arrangement::portrait(objects.front()->scene());
  for (plat::Object* o : objects) {
    if (o->in_ui()) continue;
    const plat::Vec3 p = o->world_position();
    if (!in_hand_row(p, portrait)) continue;
    if (const std::string* code = shown_card(*o)) row.emplace_back(reading_place(p, portrait), *code);
  }
  std::sort(row.begin(), row.end());
  card_codes::Cards out;
  for (auto& [x, code] : row) out.push_back(code);
  return out;
}

card_codes::Cards Autoplayer::visible_hand(plat::Scene& scene) { return hand_among(card_objects_of(scene)); }

card_codes::Cards Autoplayer::board_among(const std::vector<plat::Object*>& objects) {
  std::vector<std::pair<int, std::string>> board;
  const bool portrait = !objects.empty() && arrangement::portrait(objects.front()->scene());
  for (plat::Object* o : objects) {
    if (o->in_ui()) continue;
    const plat::Vec3 p = o->world_position();
    if (!on_table(p, portrait)) continue;
    if (const std::string* code = shown_card(*o)) board.emplace_back(o->get<plat::Picture>()->order, *code);
  }
  std::sort(board.begin(), board.end());
  // Play goes 1, 2, 3, 4 round the table and the human seat, 1, plays next.
  card_codes::Cards out;
  const int n = static_cast<int>(board.size());
  for (int i = 0; i < n; ++i) out.push_back(std::to_string((i - n + 4) % 4 + 1) + board[static_cast<std::size_t>(i)].second);
  return out;
}

void Autoplayer::tap(plat::App& app, plat::Vec3 w) {
  float sx = 0, sy = 0;
  app.input().camera.world_to_screen(w, sx, sy);
  app.input().push({plat::PointerEvent::Type::down, sx, sy});
  app.input().push({plat::PointerEvent::Type::up, sx, sy});
  ++taps;
}

bool Autoplayer::press(plat::App& app, Name name) {
  plat::Scene& s = *app.scene();
  plat::Object* o = find(s, name);
  if (!o) return false;
  auto* c = o->get<plat::Control>();
  if (!c || s.control_at(o->world_position()) != c) return false;
  tap(app, o->world_position());
  return true;
}

bool Autoplayer::make_a_call(plat::App& app) {
  plat::Scene& s = *app.scene();
  plat::Object* text_obj = find(s, kYourTricksCntText);
  const auto* text = text_obj ? text_obj->get<plat::Text>() : nullptr;
  if (!text) return false;
  // Yellow is a confirmed call, but a new deal's dialog keeps the last deal's colour on an empty
  // count until the human is asked: only a number of its own lets it play.
  if (text->color == plat::colors::yellow)
    return !text->text.empty() && text->text.find_first_not_of("0123456789") == std::string::npos &&
           press(app, kCallCloseButton);
  if (text->color != plat::colors::white || text->text.empty() || text->text == "thinking ...") return false;
  const card_codes::Cards hand = hand_among(card_objects(s));
  if (hand.size() != 13) return false;  // wait until every card has turned over
  if (ask_hint) {
    // The button shows, and the hint comes in, a frame or more after the turn without any input: a
    // loop that draws on demand is asked for the frames meanwhile.
    if (hint_asked_at_ < 0) {
      if (press(app, kHintButton)) hint_asked_at_ = app.now();
      return true;
    }
    const plat::Object* words = find(s, kHintText);
    const auto* t = words ? words->get<plat::Text>() : nullptr;
    const bool in = t && t->text.rfind("Hint: Call ", 0) == 0;
    if (!in && app.now() < hint_asked_at_ + kHintWait) return true;
    if (in && follow_hint) {
      if (!press(app, kCallOkButton)) return false;
      hint_asked_at_ = -1;
      return true;
    }
  }
  const int want = card_codes::calculate_no_of_pits(hand);
  const int shown = std::atoi(text->text.c_str());
  if (shown < want) return press(app, kCallRightButton);
  if (shown > want) return press(app, kCallLeftButton);
  return press(app, kCallOkButton);
}

bool Autoplayer::new_deal_shows(plat::Scene& s) {
  const plat::Object* number_obj = find(s, kGameNoText);
  const plat::Text* number = number_obj ? number_obj->get<plat::Text>() : nullptr;
  const std::string deal_number = number ? number->text : "";
  if (deal_number == dealt_number_ && &s == dealt_at_) return false;
  dealt_number_ = deal_number;
  dealt_at_ = &s;
  return true;
}

void Autoplayer::watch(plat::Scene& s) {
  // It runs every frame: cards as bits, no strings.
  rules::CardSet row;
  row_.clear();
  const bool portrait = arrangement::portrait(s);
  for (plat::Object* o : card_objects(s)) {
    const int face = shown_face(*o);
    if (face < 0 || o->in_ui()) continue;
    const rules::Card card(rules::kSuits[static_cast<std::size_t>(face / 13)], face % 13 + 2);
    const plat::Vec3 p = o->world_position();
    if (in_hand_row(p, portrait)) {
      row.add(card);
      row_.emplace_back(reading_place(p, portrait), card);
    } else if (on_table(p, portrait)) {
      on_table_.add(card);
    }
  }
  const auto shown = static_cast<std::size_t>(row.size());
  // A row that fills from empty, at a new table or under a new deal number, is a new deal.
  if (hand_seen_ == 0 && shown > 0 && new_deal_shows(s)) {
    dealt_.clear();
    dealt_set_ = {};
    on_table_ = {};
  }
  if (shown > hand_seen_) {
    // Cards that turn up in the same frame lie left to right in dealing order until the deal is done.
    std::sort(row_.begin(), row_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [x, card] : row_)
      if (!dealt_set_.contains(card)) {
        dealt_.push_back(card);
        dealt_set_.add(card);
      }
  }
  hand_seen_ = shown;
}

std::string Autoplayer::classic_card(plat::Scene& s, const card_codes::Cards& shown, const card_codes::Cards& board) {
  const rules::CardSet held = card_codes::set_of(shown);
  // The order dealt breaks the rules' ties; a card it did not see arrive goes last.
  std::array<rules::Hand, 4> hands;
  rules::Hand& mine = hands[0];
  for (const rules::Card card : dealt_)
    if (held.contains(card) && !mine.contains(card)) mine.push_back(card);
  for (const std::string& c : shown)
    if (const auto card = rules::Card::parse(c); card && !mine.contains(*card) && mine.size() < rules::Hand::kCapacity)
      mine.push_back(*card);
  const rules::Board trick = card_codes::board_of(board);
  rules::CardSet on_board;
  for (const rules::Play& p : trick) on_board.add(p.card);
  // The finished tricks: whatever has lain on the table and lies there no longer.
  const rules::CardSet played(on_table_.bits() & ~on_board.bits() & ~held.bits());
  // "(call/taken)" beside its hand.
  int call = 0, taken = 0;
  const plat::Object* pits = find(s, kYourPits);
  const auto* text = pits ? pits->get<plat::Text>() : nullptr;
  if (!text || std::sscanf(text->text.c_str(), "(%d/%d)", &call, &taken) != 2) call = taken = 0;
  // The other seats' hands are left empty: the Classic seat reads no hand but its own.
  rules::Deal deal = rules::Deal::under_way(hands, played, trick, {taken, 0, 0, 0}, rules::Seat::You);
  deal.set_call(rules::Seat::You, call);
  return card_codes::code_of(players::classic_card(deal).card);
}

bool Autoplayer::play_a_card(plat::App& app) {
  plat::Scene& s = *app.scene();
  const std::vector<plat::Object*>& cards = card_objects(s);
  const card_codes::Cards hand = hand_among(cards);
  const card_codes::Cards board = board_among(cards);
  if (hand.empty() || board.size() > 3) return false;
  const std::string led = board.empty() ? std::string{} : board.front().substr(1, 1);
  card_codes::Cards allowed;
  for (const std::string& c : hand)
    if (card_codes::validate_card(hand, board, led, c)) allowed.push_back(c);
  if (allowed.empty()) return false;
  std::string card;
  if (const plat::Object* glow = follow_hint ? find(s, kHintGlow) : nullptr; glow && fully_shown(s, kHintGlow)) {
    // The marked card is the one of the hand that the glow lies under.
    float best = 1e9f;
    for (plat::Object* o : cards)
      if (const std::string* code = shown_card(*o); code && !o->in_ui() &&
                                                    std::find(allowed.begin(), allowed.end(), *code) != allowed.end()) {
        const plat::Vec3 a = o->world_position(), b = glow->world_position();
        if (const float dist = (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y); dist < best) {
          best = dist;
          card = *code;
        }
      }
  }
  if (card.empty() && play_classic) {
    card = classic_card(s, hand, board);
    if (std::find(allowed.begin(), allowed.end(), card) == allowed.end()) card.clear();
  }
  if (card.empty()) {
    card = allowed[rng_.below(static_cast<std::uint32_t>(allowed.size()))];
  }
  for (plat::Object* o : cards) {
    if (o->in_ui()) continue;
    const plat::Vec3 at = o->world_position();
    if (const std::string* code = shown_card(*o); !code || *code != card || !in_hand_row(at, arrangement::portrait(s))) continue;
    // A neighbour sliding over it would take the touch.
    if (s.hit_test(at) != o) return false;
    tap(app, at);
    ++card_taps;
    return true;
  }
  return false;
}

void Autoplayer::look(plat::App& app) {
  plat::Scene* scene = app.scene();
  if (scene && !app.pending_load() && play_classic && scene->index() == 2) watch(*scene);
}

bool Autoplayer::act(plat::App& app) {
  plat::Scene* scene = app.scene();
  if (!scene || app.pending_load() || app.frame_count() == last_frame_) return false;
  plat::Scene& s = *scene;
  bool acted = false;
  if (play_classic && s.index() == 2) watch(s);
  if (s.index() == 0) {
    acted = play_from_menu && press(app, kPlayButton);
  } else if (s.index() == 2) {
    if (fully_shown(s, kGameOverDialog)) {
      acted = press(app, kGameOverOkButton);
    } else if (fully_shown(s, kContinueGameDialog)) {
      acted = press(app, continue_saved_match ? kContinueYesButton : kContinueNoButton);
    } else if (fully_shown(s, kScoreCard)) {
      acted = press(app, kScoreCardCloseButton);
    } else if (fully_shown(s, kMsgBox)) {
      acted = press(app, kMsgBoxOkButton);
      if (acted) {
        const plat::Object* detail = find(s, kMsgBoxDetail);
        if (detail && detail->get<plat::Text>() && detail->get<plat::Text>()->text == "Wrong Card Selected")
          ++refused_cards;
        next_card_tap_ = 0;  // a refused card leaves the turn open
      }
    } else if (fully_shown(s, kCallDialog, 160)) {
      acted = make_a_call(app);
    } else if (fully_shown(s, kTrickWaitText)) {
      // A tap where the line asks for it; a panel over it would take the tap, so it is given again later.
      if (app.now() >= next_wait_tap_) {
        tap(app, find(s, kTrickWaitText)->world_position());
        next_wait_tap_ = app.now() + kUntakenTap;
        acted = true;
      }
    } else if (!fully_shown(s, kYourTurnText)) {
      next_wait_tap_ = 0;
      next_card_tap_ = 0;
      hint_asked_at_ = -1;
    } else if (ask_hint && hint_asked_at_ < 0) {
      if (press(app, kHintButton)) hint_asked_at_ = app.now();
      acted = true;
    } else if (ask_hint && !fully_shown(s, kHintGlow) && app.now() < hint_asked_at_ + kHintWait) {
      acted = true;  // the mark is coming
    } else if (app.now() >= next_card_tap_) {
      acted = play_a_card(app);
      if (acted) next_card_tap_ = app.now() + kUntakenTap;
    }
  }
  if (acted) last_frame_ = app.frame_count();
  return acted;
}
