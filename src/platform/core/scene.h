#pragma once
// A scene owns its objects, their sequences and their tweens. Ending it destroys the sequences
// and tweens first, so nothing of an ended scene ever runs again.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/sequence.h"
#include "platform/core/tween.h"

namespace plat {

class Collider;
class Control;
class Dropdown;

// One thing to draw: a component of an object, named by its kind.
struct DrawItem {
  enum class Kind { picture, image, control, text };
  Kind kind;
  const Object* object;
};

class Scene {
 public:
  Scene(App& app, int index, std::string name);
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
  ~Scene();

  int index() const { return index_; }
  const std::string& name() const { return name_; }
  App& app() const { return *app_; }
  Scheduler& scheduler() { return scheduler_; }
  Tweens& tweens() { return tweens_; }

  Object& create(std::string name, Object* parent = nullptr);
  // A template is never started, updated, drawn or hit; clones of it are ordinary objects.
  Object& create_template(std::string name);
  Object& clone(const Object& tmpl, Vec3 position, float rotation_z = 0);
  void destroy(Object& obj);

  // The single live instance of a component type, or null.
  template <class T>
  T* find() const {
    for (const auto& o : objects_)
      if (!o->destroyed_ && !o->template_)
        if (T* t = o->get<T>()) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> find_all() const {
    std::vector<T*> out;
    for (const auto& o : objects_)
      if (!o->destroyed_ && !o->template_ && o->get<T>())
        for (const auto& c : o->components_)
          if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  Object* find_object(std::string_view name) const;
  // Changes whenever an object is created or destroyed or gains a component, and is never the same
  // in two scenes: what a caller found stays found while this stays the same (unless it renames
  // objects).
  std::uint64_t version() const { return version_; }
  std::vector<Object*> objects() const;  // live objects, in creation order

  // The object of the top-most collider under a world point, or null; the interface covers the
  // world, so nothing is hit under a shown panel or control.
  Object* hit_test(Vec3 world_point) const;
  // The top-most enabled control under a world point that a press would go to, or null. Under an
  // interface root that covers the point only that root's own controls can take it. With a finger's
  // target side (world units), a point under no control goes to the one whose box, grown to that
  // side where it is drawn smaller, holds it, the nearest middle winning; never one a card lies under.
  Control* control_at(Vec3 world_point, float target_side = 0) const;
  // The top-most interface root that covers a world point with a shown panel, picture or control,
  // or null: a press there belongs to that root and never reaches anything below it.
  Object* ui_root_at(Vec3 world_point) const;

  // The shown interface roots, bottom first: roots never raised in creation order, then the raised
  // ones in the order they were raised.
  std::vector<Object*> ui_stack() const;
  // Puts the interface root of an object on top of the stack, so that a dialog opened now covers
  // every one opened before it.
  void bring_to_front(Object& obj);
  // The top of the shown interface stack when it was put there by bring_to_front (a dialog opened
  // over the rest), else null.
  Object* top_dialog() const;
  // Whether something of the world (the cards at the table) takes the keys while no button has the
  // focus: Tab then passes through it between the last button and the first.
  bool world_takes_keys() const { return world_takes_keys_; }
  void set_world_takes_keys(bool on) { world_takes_keys_ = on; }
  // The dialog in front: of the shown roots ever raised, the last raised that is not on its way to
  // closing; null when none.
  const Object* front_dialog() const;
  // Everything shown, in drawing order: the world by drawing order, then z (farther first), then
  // creation, each object's picture, image, control and text in that order; then the interface
  // stack from the bottom, each root with its whole tree, parents before their children.
  // Returns how many of them are the world's: the interface's follow.
  std::size_t draw_list(std::vector<DrawItem>& out) const;
  // Every drop-down of the live objects, in creation order (find_all<Dropdown>(), kept at hand).
  const std::vector<Dropdown*>& dropdowns() const { return controls().dropdowns; }
  // Whether an object can be seen and pressed: active, not hidden by a zero scale up its parents.
  static bool shown(const Object& obj);

  void note_new_component(Component* c) { pending_start_.push_back(c); }
  void note_changed();
  // A component's base update() or fixed_update() ran: it can leave its list.
  void note_idle_worker() { idle_workers_ = true; }
  bool has_pending_start() const { return !pending_start_.empty(); }

  // Called by the app, in frame order.
  void awake_and_start();
  void fixed_update();
  void update();
  void collect_garbage();
  void end();

 private:
  std::uint64_t next_id();
  void add_copy(const Object& src, Object* parent, Object*& out);
  struct Worker {
    Component* component;
    Object* object;  // kept beside it, so that the frame reads both at once
  };
  void enlist(Component* c);
  // Each live object's first control, drop-down and collider, in creation order, and all
  // drop-downs: a press looks at every one of them, and they change only with the version.
  struct Controls {
    std::uint64_t version = 0;
    std::vector<std::pair<Object*, Control*>> first_control;
    std::vector<std::pair<Object*, Dropdown*>> first_dropdown;
    std::vector<Dropdown*> dropdowns;
    std::vector<std::pair<Object*, const Collider*>> colliders;
  };
  const Controls& controls() const;
  mutable Controls controls_;
  // An object and all it holds that shows, parents before their children.
  static void visit_shown_tree(const Object& root, const std::function<void(const Object&)>& visit);
  template <bool FixedStep>
  static void run_workers(std::vector<Worker>& list);
  void drop_idle_workers();
  App* app_;
  int index_;
  std::string name_;
  Scheduler scheduler_;
  Tweens tweens_;
  std::vector<std::unique_ptr<Object>> objects_;
  std::vector<Component*> pending_start_;
  // Started components that may still have per-frame or per-step work, in the order the frame
  // visits them: by object creation, then by place on the object. A component leaves its list once
  // it shows it has no such work, or with its object.
  std::vector<Worker> frame_workers_, step_workers_;
  bool garbage_ = false;
  bool idle_workers_ = false;
  std::uint64_t next_object_id_ = 1;
  std::uint64_t next_front_rank_ = 1;
  std::uint64_t version_;
  bool ended_ = false;
  bool world_takes_keys_ = false;
};

}  // namespace plat
