#include "platform/core/scene.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>

#include "platform/core/app.h"
#include "platform/core/ui.h"

namespace plat {

namespace {
// Shared by all scenes, so that no two scenes ever show the same version.
std::uint64_t next_version() {
  static std::atomic<std::uint64_t> last{0};
  return ++last;
}
}  // namespace

Scene::Scene(App& app, int index, std::string name)
    : app_(&app), index_(index), name_(std::move(name)), scheduler_(&app.clock(), &app.log()), version_(next_version()) {}

Scene::~Scene() { end(); }

std::uint64_t Scene::next_id() {
  note_changed();
  return next_object_id_++;
}

void Scene::note_changed() { version_ = next_version(); }

Object& Scene::create(std::string obj_name, Object* parent) {
  // Ids grow and objects are appended, so objects_ stays sorted by id; enlist() and the tie rules
  // for drawing and hits rely on that.
  objects_.push_back(std::make_unique<Object>(*this, next_id(), std::move(obj_name)));
  Object& o = *objects_.back();
  if (parent) {
    o.set_parent(parent);
    // Has to be set before components are added: attach() queues a component for awake() only if
    // its object is no template.
    o.template_ = parent->template_;
  }
  return o;
}

Object& Scene::create_template(std::string obj_name) {
  Object& o = create(std::move(obj_name));
  o.template_ = true;
  return o;
}

void Scene::add_copy(const Object& src, Object* parent, Object*& out) {
  Object& o = create(src.name, parent);
  o.template_ = false;
  o.tag = src.tag;
  o.active = src.active;
  o.ui = src.ui;
  o.transform = src.transform;
  // A component whose clone() gives null is left out of the copy.
  for (const auto& c : src.components_)
    if (auto copy = c->clone()) o.attach(std::move(copy));
  out = &o;
  for (const Object* child : src.children_) {
    Object* ignored = nullptr;
    add_copy(*child, &o, ignored);
  }
}

Object& Scene::clone(const Object& tmpl, Vec3 position, float rotation_z) {
  Object* root = nullptr;
  add_copy(tmpl, nullptr, root);
  // The copy's root is switched on even if the template's was off; children keep their own flag,
  // and the root its scale.
  root->active = true;
  root->transform.position = position;
  root->transform.rotation_z = rotation_z;
  return *root;
}

void Scene::destroy(Object& obj) {
  if (obj.destroyed_) return;
  // Children first, while the parent link still holds.
  const std::vector<Object*> kids = obj.children_;
  // Walks a copy of the list, because each destroy() takes the child out of children_.
  for (Object* c : kids) destroy(*c);
  obj.destroyed_ = true;
  for (const auto& c : obj.components_) {
    scheduler_.kill_owned_by(c.get());
    // The queue holds bare pointers, so a component destroyed before its start has to leave it.
    pending_start_.erase(std::remove(pending_start_.begin(), pending_start_.end(), c.get()), pending_start_.end());
  }
  tweens_.kill_for(&obj);
  // Leaves the parent's child list now, so that no live parent points to freed memory later.
  obj.set_parent(nullptr);
  garbage_ = true;
  note_changed();
}

Object* Scene::find_object(std::string_view obj_name) const {
  // The earliest created match wins, and inactive objects are found too.
  for (const auto& o : objects_)
    if (!o->destroyed_ && !o->template_ && o->name == obj_name) return o.get();
  return nullptr;
}

std::vector<Object*> Scene::objects() const {
  std::vector<Object*> out;
  out.reserve(objects_.size());
  for (const auto& o : objects_)
    if (!o->destroyed_ && !o->template_) out.push_back(o.get());
  return out;
}

namespace {
// Whether anything of an object drawn at this world scale can be seen.
bool seen_at(Vec3 scale) { return std::fabs(scale.x) > 1e-4f && std::fabs(scale.y) > 1e-4f; }
bool may_show(const Object& obj) { return !obj.destroyed() && !obj.is_template() && obj.active_in_hierarchy(); }
}  // namespace

// A scale of 0.0001 or less on either axis counts as hidden, while a negative one, a mirrored
// object, still shows.
bool Scene::shown(const Object& obj) { return may_show(obj) && seen_at(obj.world_scale()); }

namespace {
bool inside(const Object& o, Vec3 p, float w, float h) {
  // In local space a turned or scaled object is an upright box around its origin: a width of 2 at
  // scale 3 covers 6 world units. Edges count as inside.
  const Vec3 l = o.to_local(p);
  return std::fabs(l.x) <= w / 2 && std::fabs(l.y) <= h / 2;
}
}  // namespace

Object* Scene::hit_test(Vec3 p) const {
  if (ui_root_at(p)) return nullptr;
  Object* best = nullptr;
  int best_order = 0;
  float best_z = 0;
  // Colliders come in creation order, which the <= below needs to let the later one win a tie.
  for (const auto& [op, col] : controls().colliders) {
    Object& o = *op;
    if (!shown(o) || !inside(o, p, col->width, col->height)) continue;
    const Picture* pic = o.get<Picture>();
    const int order = pic ? pic->order : 0;
    const float z = o.world_position().z;
    // Drawn last is hit first: higher order, then nearer (smaller z), then later creation.
    if (!best || order > best_order || (order == best_order && z <= best_z)) {
      best = &o;
      best_order = order;
      best_z = z;
    }
  }
  return best;
}

const Scene::Controls& Scene::controls() const {
  // The version does not follow direct writes to active, ui or transform, so callers must still
  // test shown() on what they take from these lists.
  if (controls_.version == version_) return controls_;
  controls_ = Controls{version_, {}, {}, {}, {}};
  for (const auto& up : objects_) {
    Object& o = *up;
    if (o.destroyed_ || o.template_) continue;
    if (auto* c = o.get<Control>()) controls_.first_control.emplace_back(&o, c);
    if (auto* c = o.get<Collider>()) controls_.colliders.emplace_back(&o, c);
    if (auto* d = o.get<Dropdown>()) {
      controls_.first_dropdown.emplace_back(&o, d);
      // get() gives just the first Dropdown, so the full list needs its own walk over the
      // components.
      for (const auto& c : o.components_)
        if (auto* each = dynamic_cast<Dropdown*>(c.get())) controls_.dropdowns.push_back(each);
    }
  }
  return controls_;
}

Control* Scene::control_at(Vec3 p, float target_side) const {
  const Controls& all = controls();
  // An open drop-down list lies over everything else.
  for (const auto& [o, d] : all.first_dropdown)
    if (d->open && shown(*o) && d->option_at(p) >= 0) return d;
  const Object* root = ui_root_at(p);
  Control* top = nullptr;
  Control* nearest = nullptr;
  float nearest_d2 = 0;
  // `under`: the control may lie under the point, as the root's own or the world's do.
  const auto look = [&](Control* c, bool under) {
    if (!c->interactable) return;
    if (under && c->contains(p)) top = c;  // drawn later, so on top
    if (target_side <= 0 || !c->takes(p, target_side)) return;
    const Vec3 m = c->object().world_position();
    const float d2 = (m.x - p.x) * (m.x - p.x) + (m.y - p.y) * (m.y - p.y);
    if (!nearest || d2 < nearest_d2) {
      nearest = c;
      nearest_d2 = d2;
    }
  };
  if (root) {
    visit_shown_tree(*root, [&](const Object& o) {
      if (Control* c = o.get<Control>()) look(c, true);
    });
  } else {
    for (const auto& [op, c] : all.first_control)
      if (!op->in_ui() && shown(*op)) look(c, true);
  }
  if (top || target_side <= 0) return top;
  // A finger reaches the controls of the roots in front of the point as well (a menu's buttons are
  // roots of their own over its panel); never those of a root behind the one that covers it.
  const std::vector<Object*> stack = ui_stack();
  auto in_front = root ? std::find(stack.begin(), stack.end(), root) + 1 : stack.begin();
  for (auto it = in_front; it != stack.end(); ++it)
    visit_shown_tree(**it, [&](const Object& o) {
      if (Control* c = o.get<Control>()) look(c, false);
    });
  if (!nearest) return nullptr;
  // A card's own area is the card's, whatever control lies near.
  return root || !hit_test(p) ? nearest : nullptr;
}

namespace {
// The topmost object that counts as interface; a ui object under another ui object is part of that
// one's tree.
bool is_ui_root(const Object& o) { return o.in_ui() && (!o.parent() || !o.parent()->in_ui()); }
}  // namespace

void Scene::visit_shown_tree(const Object& root, const std::function<void(const Object&)>& visit) {
  // A hidden object hides its whole subtree. Parents are visited before children, so children are
  // drawn over them.
  if (!shown(root)) return;
  visit(root);
  for (const Object* child : root.children()) visit_shown_tree(*child, visit);
}

Object* Scene::ui_root_at(Vec3 p) const {
  const std::vector<Object*> stack = ui_stack();
  // Goes from the front root back, so the first one that covers the point is the one on top.
  for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
    bool covered = false;
    visit_shown_tree(**it, [&](const Object& o) {
      // The walk cannot be stopped midway, so a hit turns its remaining visits into no-ops.
      if (covered) return;
      const Image* img = o.get<Image>();
      const Picture* pic = o.get<Picture>();
      const Control* c = o.get<Control>();
      // Text alone covers nothing; a control covers its area even while it is not interactable.
      covered = (img && img->visible && inside(o, p, img->width, img->height)) ||
                (pic && pic->visible && inside(o, p, pic->width, pic->height)) || (c && c->contains(p));
    });
    if (covered) return *it;
  }
  return nullptr;
}

std::vector<Object*> Scene::ui_stack() const {
  std::vector<Object*> roots;
  for (const auto& o : objects_)
    if (is_ui_root(*o) && shown(*o)) roots.push_back(o.get());
  // Stable, so roots of equal rank, such as those never raised, stay in creation order.
  std::stable_sort(roots.begin(), roots.end(),
                   [](const Object* a, const Object* b) { return a->front_rank_ < b->front_rank_; });
  return roots;
}

Object* Scene::top_dialog() const {
  const std::vector<Object*> stack = ui_stack();
  return !stack.empty() && stack.back()->front_rank_ > 0 ? stack.back() : nullptr;
}

void Scene::bring_to_front(Object& obj) {
  if (!obj.in_ui()) return;
  // Raising any object inside the interface raises the whole tree it belongs to. The loop ends
  // because in_ui() has just shown that such a root exists.
  Object* root = &obj;
  while (!is_ui_root(*root)) root = root->parent_;
  root->front_rank_ = next_front_rank_++;
}

const Object* Scene::front_dialog() const {
  const Object* front = nullptr;
  for (const auto& up : objects_) {
    const Object& o = *up;
    if (o.front_rank_ == 0 || (front && o.front_rank_ < front->front_rank_) || !is_ui_root(o) || !shown(o)) continue;
    const Vec3 rest = tweens_.resting(o, TweenKind::scale);
    if (seen_at(rest)) front = &o;
  }
  return front;
}

std::size_t Scene::draw_list(std::vector<DrawItem>& out) const {
  using Kind = DrawItem::Kind;
  struct Entry {
    int order;
    float z;
    std::size_t seq;
    Kind kind;
    const Object* obj;
  };
  // Kept from call to call: a frame builds its list without allocating.
  static thread_local std::vector<Entry> world;
  world.clear();
  std::size_t seq = 0;
  for (const auto& up : objects_) {
    const Object* o = up.get();
    ++seq;
    // Interface objects are left out here and appended after the sort, in stack order.
    if (o->in_ui() || !may_show(*o)) continue;
    // shown(), with the world transform worked out once for the scale and the depth.
    const Transform w = o->world();
    if (!seen_at(w.scale)) continue;
    const float z = w.position.z;
    const Image* img = o->get<Image>();
    if (auto* pic = o->get<Picture>()) world.push_back({pic->order, z, seq, Kind::picture, o});
    if (img) world.push_back({img->order, z, seq, Kind::image, o});
    // A control sorts with its image's order, or 0 without one.
    if (o->get<Control>()) world.push_back({img ? img->order : 0, z, seq, Kind::control, o});
    if (auto* t = o->get<Text>()) world.push_back({t->order, z, seq, Kind::text, o});
  }
  // No two entries tie (each object's kinds differ), so a plain sort gives the one order.
  std::sort(world.begin(), world.end(), [](const Entry& a, const Entry& b) {
    if (a.order != b.order) return a.order < b.order;
    // Within one order, z 2 is drawn before z 1, so the nearer object covers the farther.
    if (a.z != b.z) return a.z > b.z;  // farther first
    if (a.seq != b.seq) return a.seq < b.seq;
    return a.kind < b.kind;
  });
  out.clear();
  for (const Entry& e : world) out.push_back({e.kind, e.obj});
  // Splits the list for the caller: items before this index belong to the world, the rest to the
  // interface.
  const std::size_t world_count = out.size();
  for (const Object* root : ui_stack())
    visit_shown_tree(*root, [&out](const Object& o) {
      // Order and z play no part in the interface: the tree gives the sequence, and within an
      // object it is picture, image, control, text.
      if (o.get<Picture>()) out.push_back({Kind::picture, &o});
      if (o.get<Image>()) out.push_back({Kind::image, &o});
      if (o.get<Control>()) out.push_back({Kind::control, &o});
      if (o.get<Text>()) out.push_back({Kind::text, &o});
    });
  return world_count;
}

void Scene::awake_and_start() {
  // awake() and start() may add components; those land in the emptied queue and are taken in the
  // next round.
  while (!pending_start_.empty()) {
    std::vector<Component*> batch;
    batch.swap(pending_start_);
    for (Component* c : batch) {
      // An earlier awake() in the batch may have destroyed this object; its memory lasts until
      // collect_garbage(), so the flag can still be read.
      if (c->object_->destroyed_ || c->awoken_) continue;
      c->awoken_ = true;
      c->awake();
    }
    // A second loop, so that every awake() of the batch has run before the first start().
    for (Component* c : batch) {
      if (c->object_->destroyed_ || c->started_ || ended_) continue;
      c->started_ = true;
      enlist(c);
      c->start();
    }
  }
}

void Scene::enlist(Component* c) {
  // Objects are created in id order and keep it in objects_, so (id, slot) is the frame's order.
  const auto before = [](const Worker& a, const Worker& b) {
    const std::uint64_t ia = a.object->id(), ib = b.object->id();
    return ia != ib ? ia < ib : a.component->slot_ < b.component->slot_;
  };
  const Worker w{c, c->object_};
  // Inserting in place lets a component added late to an early object run at that object's turn:
  // object 3's slot 1 goes before object 5's slot 0.
  if (c->per_frame_) frame_workers_.insert(std::upper_bound(frame_workers_.begin(), frame_workers_.end(), w, before), w);
  if (c->per_step_) step_workers_.insert(std::upper_bound(step_workers_.begin(), step_workers_.end(), w, before), w);
}

template <bool FixedStep>
void Scene::run_workers(std::vector<Worker>& list) {
  // Nothing joins the list while it runs (components start only in awake_and_start()); those that
  // leave it go once it is done, and destroyed objects' go with the garbage at the end of the frame.
  const Object* current = nullptr;
  bool live = false;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const Worker w = list[i];
    // An object's activity is read once, when the frame reaches it, as it always was.
    if (w.object != current) {
      current = w.object;
      // If a component switches its own object off, the object's remaining components still run in
      // this pass.
      live = !current->destroyed_ && !current->template_ && current->active_in_hierarchy();
    }
    if (!live) continue;
    if constexpr (FixedStep) {
      if (w.component->per_step_) w.component->fixed_update();
    } else {
      if (w.component->per_frame_) w.component->update();
    }
  }
}

void Scene::drop_idle_workers() {
  if (!idle_workers_) return;
  idle_workers_ = false;
  // Done after the pass, because erasing during it would shift entries under the index in
  // run_workers().
  std::erase_if(frame_workers_, [](const Worker& w) { return !w.component->per_frame_; });
  std::erase_if(step_workers_, [](const Worker& w) { return !w.component->per_step_; });
}

void Scene::fixed_update() {
  // Components still waiting in pending_start_ get no step: awake_and_start() is not called here.
  run_workers<true>(step_workers_);
  drop_idle_workers();
}

void Scene::update() {
  awake_and_start();
  run_workers<false>(frame_workers_);
  drop_idle_workers();
}

void Scene::collect_garbage() {
  if (!garbage_) return;
  garbage_ = false;
  const auto gone = [](const Worker& w) { return w.object->destroyed_; };
  // The worker lists go first: the test reads each worker's object, which the erase from objects_
  // frees.
  std::erase_if(frame_workers_, gone);
  std::erase_if(step_workers_, gone);
  objects_.erase(std::remove_if(objects_.begin(), objects_.end(), [](const auto& o) { return o->destroyed_; }),
                 objects_.end());
}

void Scene::end() {
  if (ended_) return;
  // Set before the teardown, so a second call, such as the destructor's after an explicit end(),
  // returns at once.
  ended_ = true;
  scheduler_.kill_all();
  tweens_.kill_all();
  pending_start_.clear();
  frame_workers_.clear();
  step_workers_.clear();
  objects_.clear();
  // The cached control lists still point at the freed objects; a new version keeps controls() from
  // handing them out.
  note_changed();
}

}  // namespace plat
