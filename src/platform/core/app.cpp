#include "platform/core/app.h"

#include <algorithm>
#include <iterator>
#include <limits>

#include "platform/core/pace_watch.h"
#include "platform/core/ui.h"

namespace plat {

App::App(AppConfig config)
    : fixed_step_(config.fixed_step), max_delta_(config.max_delta), trace_(config.trace),
      audio_(std::move(config.audio)), services_(std::move(config.services)) {
  if (trace_) {
    trace_->attach(this);
    log_.set_trace(trace_);
  }
  prefs_ = std::make_unique<Prefs>(std::move(config.prefs), &log_, std::move(config.store_status));
  if (!audio_) audio_ = std::make_shared<SilentAudio>();
  if (trace_) {
    prefs_->set_trace(trace_);
    audio_ = std::make_shared<TracedAudio>(std::move(audio_), *trace_);
  }
  const Services offline = Services::offline();
  if (!services_.ads) services_.ads = offline.ads;
  if (!services_.review) services_.review = offline.review;
  if (!services_.update) services_.update = offline.update;
  if (!services_.permissions) services_.permissions = offline.permissions;
  if (config.seed) random_.seed(*config.seed);
}

App::~App() {
  if (scene_) {
    services_.ads->clear();
    scene_->end();
  }
  // Committed after the scene has ended, so values stored while it ends are included.
  prefs_->commit_frame();
  // Another app may have attached to the same trace since; its attachment is left alone.
  if (trace_ && trace_->attached() == this) trace_->attach(nullptr);
}

void App::register_scene(int index, std::string name, SceneBuilder build) {
  registry_.push_back({index, std::move(name), std::move(build)});
}

void App::load(int index) {
  pending_ = index;
  if (!scene_) switch_scene();
}

void App::load(std::string_view name) {
  for (const auto& r : registry_)
    if (r.name == name) return load(r.index);
  log_.write("no scene named " + std::string(name));
}

void App::switch_scene() {
  const int index = *pending_;
  pending_.reset();
  auto it = std::find_if(registry_.begin(), registry_.end(), [index](const Registered& r) { return r.index == index; });
  if (it == registry_.end()) {
    log_.write("no scene with build index " + std::to_string(index));
    return;
  }
  captured_ = nullptr;
  focused_ = nullptr;
  front_ = {};
  if (scene_) {
    // Service callbacks first, then sequences and tweens, then the objects.
    services_.ads->clear();
    scene_->end();
    scene_.reset();
  }
  if (trace_) trace_->write("load " + it->name + " " + std::to_string(it->index));
  scene_ = std::make_unique<Scene>(*this, it->index, it->name);
  it->build(*scene_);
  scene_->awake_and_start();
  undrawn_ = true;
}

bool App::key_counts(std::int64_t seen) const { return front_.id == 0 || (front_.open_since >= 0 && seen >= front_.open_since); }

bool App::press_counts(const PointerEvent& e, Vec3 world) const {
  if (front_.id == 0 || e.seen >= front_.shown_since) return true;
  const Object* root = scene_->ui_root_at(world);
  return !root || root->id() != front_.id;
}

void App::note_front_dialog() {
  const Object* front = scene_->front_dialog();
  const std::uint64_t id = front ? front->id() : 0;
  if (id != front_.id) front_ = {id, clock_.frame, -1};
  if (front && front_.open_since < 0 && scene_->tweens().resting(*front, TweenKind::scale) == front->transform.scale)
    front_.open_since = clock_.frame;
}

void App::process_input() {
  input_.begin_frame();
  for (KeyPress k : input_.take_keys()) {
    k.seen = stamped(k.seen);
    if (scene_ && key_counts(k.seen)) take_key(k);
  }
  for (PointerEvent e : input_.take_events()) {
    e.seen = stamped(e.seen);
    const Vec3 w = input_.camera.screen_to_world(e.sx, e.sy);
    if (!scene_) continue;
    if (captured_) {
      // The control may have gone with its object since the press.
      const auto live = scene_->objects();
      if (std::find(live.begin(), live.end(), &captured_->object()) == live.end()) captured_ = nullptr;
    }
    switch (e.type) {
      case PointerEvent::Type::down: {
        input_.set_position(w, true);
        if (!press_counts(e, w)) break;
        Control* c = scene_->control_at(w, input_.target_side);
        for (Dropdown* d : scene_->dropdowns())
          if (d != c) d->open = false;
        if (!c) {
          // A panel's background takes the press too: it never reaches the table under it.
          if (!scene_->ui_root_at(w)) input_.set_world_press(w);
          break;
        }
        captured_ = c;
        c->held = true;
        if (auto* s = dynamic_cast<Slider*>(c)) s->set_from_world(w);
        break;
      }
      case PointerEvent::Type::move:
        input_.set_position(w, input_.pointer_held());
        input_.set_hovering();
        if (auto* s = dynamic_cast<Slider*>(captured_)) s->set_from_world(w);
        break;
      case PointerEvent::Type::up: {
        input_.set_position(w, false);
        Control* c = std::exchange(captured_, nullptr);
        if (!c) break;
        c->held = false;
        if (auto* d = dynamic_cast<Dropdown*>(c)) {
          const int option = d->option_at(w);
          if (option >= 0) {
            d->open = false;
            d->select(option);
          } else if (d->contains(w)) {
            d->open = !d->open;
          }
          break;
        }
        if (!c->takes(w, input_.target_side) || !Scene::shown(c->object())) break;  // released elsewhere: no click
        input_.set_handling(e.seen);
        if (auto* b = dynamic_cast<Button*>(c)) b->click();
        else if (auto* t = dynamic_cast<Toggle*>(c)) t->set(!t->is_on);
        input_.end_handling();
        break;
      }
    }
  }
}

namespace {
const Object* ui_root_of(const Object& o) {
  const Object* r = &o;
  while (r->parent() && r->parent()->in_ui()) r = r->parent();
  return r;
}

// A button's middle and its top and bottom edges, in world units.
struct Place {
  Button* button;
  float x, y, top, bottom;
};

Place place_of(Button* b) {
  const Object& o = b->object();
  const Vec3 middle = o.world_position();
  const float a = o.to_world({0, b->height / 2, 0}).y, c = o.to_world({0, -b->height / 2, 0}).y;
  return {b, middle.x, middle.y, std::max(a, c), std::min(a, c)};
}

// Top to bottom, and left to right along a row: the buttons of a row have their middles within
// each other's height, so a taller one beside shorter ones still counts as beside them.
void sort_as_seen(std::vector<Button*>& buttons) {
  std::vector<Place> places;
  for (Button* b : buttons) places.push_back(place_of(b));
  std::stable_sort(places.begin(), places.end(), [](const Place& a, const Place& b) { return a.y > b.y; });
  for (auto first = places.begin(); first != places.end();) {
    auto end = std::next(first);
    while (end != places.end() && (end->y >= first->bottom || first->y <= end->top)) ++end;
    std::stable_sort(first, end, [](const Place& a, const Place& b) { return a.x < b.x; });
    first = end;
  }
  for (std::size_t i = 0; i < places.size(); ++i) buttons[i] = places[i].button;
}

// The button after (or before) `from` in `order`; from none, the first (or the last). Past either
// end, none when the focus may rest there, else round to the other end.
Button* next_in(const std::vector<Button*>& order, const Button* from, bool forward, bool rest_past_ends) {
  if (order.empty()) return nullptr;
  const auto at = std::find(order.begin(), order.end(), from);
  if (at == order.end()) return forward ? order.front() : order.back();
  if (forward && std::next(at) != order.end()) return *std::next(at);
  if (!forward && at != order.begin()) return *std::prev(at);
  if (rest_past_ends) return nullptr;
  return forward ? order.front() : order.back();
}
}  // namespace

std::vector<Button*> App::reachable() const {
  std::vector<Button*> out;
  if (!scene_) return out;
  for (Button* b : scene_->find_all<Button>())
    if (b->interactable && Scene::shown(b->object()) && scene_->control_at(b->object().world_position()) == b)
      out.push_back(b);
  return out;
}

std::vector<Button*> App::tab_order() const {
  std::vector<Button*> out = reachable();
  if (out.empty()) return out;
  // The top dialog keeps the keys among its own buttons, even where it leaves others in view.
  if (const Object* dialog = scene_->top_dialog())
    std::erase_if(out, [dialog](const Button* b) { return ui_root_of(b->object()) != dialog; });
  sort_as_seen(out);
  return out;
}

void App::focus(Button* b) {
  // The old button may have gone with its object, so its address is looked up among the live
  // buttons before it is touched.
  if (focused_) {
    const auto live = scene_ ? scene_->find_all<Button>() : std::vector<Button*>{};
    if (std::find(live.begin(), live.end(), focused_) != live.end()) focused_->focused = false;
  }
  focused_ = b;
  if (b) b->focused = true;
}

void App::focus_first_button() {
  const std::vector<Button*> order = tab_order();
  focus(order.empty() ? nullptr : order.front());
}

void App::show_focus() {
  if (!focused_ || !scene_) return;
  const std::vector<Button*> order = tab_order();
  if (std::find(order.begin(), order.end(), focused_) != order.end()) {
    focused_->focused = true;
    return;
  }
  const std::vector<Button*> live = scene_->find_all<Button>();
  // Behind a dialog the focus waits, unseen, for it to close; with its object it goes.
  if (std::find(live.begin(), live.end(), focused_) != live.end()) focused_->focused = false;
  else focused_ = nullptr;
}

Button* App::enter_target() const {
  const std::vector<Button*> order = tab_order();
  if (std::find(order.begin(), order.end(), focused_) != order.end()) return focused_;
  // Else the top dialog that has a default button answers Enter.
  const std::vector<Button*> all = reachable();
  const std::vector<Object*> stack = scene_->ui_stack();
  for (auto it = stack.rbegin(); it != stack.rend(); ++it)
    for (Button* b : all)
      if (b->is_default && ui_root_of(b->object()) == *it) return b;
  return nullptr;
}

void App::take_key(KeyPress k) {
  if (k.key == Key::tab || k.key == Key::back_tab) {
    // Past either end the focus leaves the buttons for the world, where that takes the keys and no
    // dialog is open (the cards at the table); elsewhere it goes round.
    const bool rest = scene_->world_takes_keys() && !scene_->top_dialog();
    focus(next_in(tab_order(), focused_, k.key == Key::tab, rest));
    return;
  }
  if (k.key == Key::enter)
    if (Button* b = enter_target()) {
      input_.set_handling(k.seen);
      b->click();
      input_.end_handling();
      return;
    }
  input_.pass_key(k);
}

void App::frame(double dt) {
  if (PaceWatch* watch = pace_watch()) watch->frame_began();
  if (!scene_ && pending_) switch_scene();
  dt = std::clamp(dt, 0.0, max_delta_);
  delta_ = dt;
  clock_.now += dt;
  ++clock_.frame;
  seen_store_reports_ = prefs_->reports();
  if (scene_) {
    process_input();
    services_.ads->deliver();
    accumulator_ += dt;
    while (accumulator_ + 1e-9 >= fixed_step_) {
      accumulator_ -= fixed_step_;
      in_fixed_ = true;
      scene_->fixed_update();
      scene_->scheduler().run_fixed_step();
      in_fixed_ = false;
    }
    scene_->update();
    scene_->scheduler().run_due();
    scene_->tweens().update(dt);
    show_focus();
    if (draw_) draw_(*scene_);
    note_front_dialog();
    undrawn_ = false;
    scene_->scheduler().run_end_of_frame();
  }
  prefs_->end_frame(clock_.now);
  if (scene_) scene_->collect_garbage();
  if (pending_) switch_scene();
  shown_frame_ = clock_.frame;
  if (frame_watch_) frame_watch_();
}

// Inactive objects are told too, unlike in back() and key(); components not yet started are
// skipped.
void App::set_paused(bool paused) {
  if (!scene_) return;
  for (Object* o : scene_->objects())
    for (const auto& c : o->components())
      if (c->started()) c->on_pause(paused);
}

void App::set_focus(bool focused) {
  if (!scene_) return;
  for (Object* o : scene_->objects())
    for (const auto& c : o->components())
      if (c->started()) c->on_focus(focused);
}

void App::back() {
  if (!scene_) return;
  for (Object* o : scene_->objects())
    if (o->active_in_hierarchy())
      for (const auto& c : o->components())
        if (c->started()) c->on_back();
}

void App::key(char letter, std::int64_t seen) {
  seen = stamped(seen);
  if (!scene_ || !key_counts(seen)) return;
  input_.set_handling(seen);
  for (Object* o : scene_->objects())
    if (o->active_in_hierarchy())
      for (const auto& c : o->components())
        if (c->started()) c->on_key(letter);
  input_.end_handling();
}

bool App::busy() const {
  // A scene just loaded has not been shown yet: a loop that draws on demand owes it a frame.
  // A report of the store's is shown by the frame after it.
  if (pending_ || undrawn_ || services_.ads->has_events() || prefs_->commit_wanted(clock_.now) ||
      prefs_->reports() != seen_store_reports_)
    return true;
  if (!scene_) return false;
  return scene_->tweens().active() > 0 || scene_->scheduler().has_frame_waits() || scene_->has_pending_start() ||
         !input_.idle();
}

void App::pass_idle_frames(std::int64_t frames, double dt) {
  dt = std::clamp(dt, 0.0, max_delta_);
  for (std::int64_t i = 0; i < frames; ++i) {
    clock_.now += dt;
    ++clock_.frame;
    accumulator_ += dt;
    // Nothing waits on these steps, and no component does fixed-rate work of its own.
    while (accumulator_ + 1e-9 >= fixed_step_) accumulator_ -= fixed_step_;
  }
  delta_ = dt;
  shown_frame_ = clock_.frame;  // a frame with nothing to do shows what the last one did
}

double App::next_due() const {
  const double retry = prefs_->next_try();
  if (!scene_) return retry;
  return std::min(retry, scene_->scheduler().next_due(clock_.now));
}

}  // namespace plat
