#include "human/autoplayer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/ui.h"
#include "rules/calls.h"
#include "rules/follow.h"

namespace {

// The card a picture shows, when it shows a face; null otherwise.
const std::string* shown_card(const plat::Object& o) {
  const auto* pic = o.get<plat::Picture>();
  if (!pic || !pic->visible || pic->image.rfind("face:", 0) != 0) return nullptr;
  static const rules::Cards deck = rules::GenerateDeck();
  const int index = std::atoi(pic->image.c_str() + 5);
  return index >= 0 && index < 52 ? &deck[static_cast<std::size_t>(index)] : nullptr;
}

bool is_card(const plat::Object& o) { return o.get<plat::Collider>() && o.get<plat::Picture>() && !o.in_ui(); }

}  // namespace

plat::Object* Autoplayer::find(plat::Scene& scene, std::string_view name) {
  if (found_in_ != scene.version()) {
    found_.clear();
    found_in_ = scene.version();
  }
  for (const Found& f : found_)
    if (f.name == name) return f.object;
  plat::Object* o = scene.find_object(name);
  found_.push_back({std::string(name), o});
  return o;
}

bool Autoplayer::fully_shown(plat::Scene& s, std::string_view name, float full) {
  plat::Object* o = find(s, name);
  return o && plat::Scene::shown(*o) && std::fabs(o->transform.scale.x - full) < 1e-3f;
}

rules::Cards Autoplayer::visible_hand(plat::Scene& scene) {
  std::vector<std::pair<float, std::string>> row;
  for (plat::Object* o : scene.objects()) {
    if (!is_card(*o)) continue;
    const std::string* code = shown_card(*o);
    if (!code) continue;
    const plat::Vec3 p = o->world_position();
    if (std::fabs(p.y + 4.0f) < 0.35f) row.emplace_back(p.x, *code);
  }
  std::sort(row.begin(), row.end());
  rules::Cards out;
  for (auto& [x, code] : row) out.push_back(code);
  return out;
}

rules::Cards Autoplayer::visible_board(plat::Scene& scene) {
  std::vector<std::pair<int, std::string>> board;
  for (plat::Object* o : scene.objects()) {
    if (!is_card(*o)) continue;
    const std::string* code = shown_card(*o);
    if (!code) continue;
    const plat::Vec3 p = o->world_position();
    if (std::fabs(p.x) < 2.2f && p.y > -1.2f && p.y < 2.6f) board.emplace_back(o->get<plat::Picture>()->order, *code);
  }
  std::sort(board.begin(), board.end());
  rules::Cards out;
  for (auto& [order, code] : board) out.push_back("0" + code);
  return out;
}

void Autoplayer::tap(plat::App& app, plat::Vec3 w) {
  float sx = 0, sy = 0;
  app.input().camera.world_to_screen(w, sx, sy);
  app.input().push({plat::PointerEvent::Type::down, sx, sy});
  app.input().push({plat::PointerEvent::Type::up, sx, sy});
  ++taps;
}

bool Autoplayer::press(plat::App& app, std::string_view name) {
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
  plat::Object* text_obj = find(s, "YourTricksCntText");
  const auto* text = text_obj ? text_obj->get<plat::Text>() : nullptr;
  if (!text) return false;
  if (text->color == plat::colors::yellow) return press(app, "CallCloseButton");
  if (text->color != plat::colors::white || text->text.empty() || text->text == "thinking ...") return false;
  const rules::Cards hand = visible_hand(s);
  if (hand.size() != 13) return false;  // wait until every card has turned over
  const int want = rules::calculate_no_of_pits(hand);
  const int shown = std::atoi(text->text.c_str());
  if (shown < want) return press(app, "CallRightButton");
  if (shown > want) return press(app, "CallLeftButton");
  return press(app, "CallOkButton");
}

bool Autoplayer::play_a_card(plat::App& app) {
  plat::Scene& s = *app.scene();
  const rules::Cards hand = visible_hand(s);
  const rules::Cards board = visible_board(s);
  if (hand.empty() || board.size() > 3) return false;
  const std::string led = board.empty() ? std::string{} : board.front().substr(1, 1);
  rules::Cards allowed;
  for (const std::string& c : hand)
    if (rules::validate_card(hand, board, led, c)) allowed.push_back(c);
  if (allowed.empty()) return false;
  std::uniform_int_distribution<std::size_t> pick(0, allowed.size() - 1);
  const std::string card = allowed[pick(rng_)];
  for (plat::Object* o : s.objects())
    if (const std::string* code = is_card(*o) ? shown_card(*o) : nullptr;
        code && *code == card && std::fabs(o->world_position().y + 4.0f) < 0.35f) {
      tap(app, o->world_position());
      return true;
    }
  return false;
}

bool Autoplayer::act(plat::App& app) {
  plat::Scene* scene = app.scene();
  if (!scene || app.pending_load() || app.frame_count() == last_frame_) return false;
  plat::Scene& s = *scene;
  bool acted = false;
  if (s.index() == 0) {
    acted = play_from_menu && press(app, "PlayButton");
  } else if (s.index() == 2) {
    if (fully_shown(s, "gameOverDialog")) acted = press(app, "GameOverOkButton");
    else if (fully_shown(s, "continueGameDialog"))
      acted = press(app, continue_saved_match ? "ContinueYesButton" : "ContinueNoButton");
    else if (fully_shown(s, "scoreCard")) acted = press(app, "ScoreCardCloseButton");
    else if (fully_shown(s, "msgBox")) acted = press(app, "MsgBoxOkButton");
    else if (fully_shown(s, "CallDialog", 160)) acted = make_a_call(app);
    else if (fully_shown(s, "YourTurnText")) acted = play_a_card(app);
  }
  if (acted) last_frame_ = app.frame_count();
  return acted;
}
