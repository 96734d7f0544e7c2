#pragma once
// Scene objects and their components. The scene owns every object and component; components
// keep plain non-owning pointers to each other, found when the scene starts.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/sequence.h"

namespace plat {

class App;
class Object;
class Scene;

class Component {
 public:
  Component() = default;
  Component(const Component&) : Component() {}  // a copy belongs to no object until added
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  // awake(): right after the object joins the scene (look up references here);
  // start(): before the first update; the rest as their names say.
  virtual void awake() {}
  virtual void start() {}
  // The base versions do nothing, so the scene stops calling a component whose own turned out to be
  // one of them: most components have no per-frame work, and a scene holds hundreds of them.
  virtual void update();
  virtual void fixed_update();
  virtual void on_pause(bool /*paused*/) {}
  virtual void on_focus(bool /*focused*/) {}
  // The platform's back key (Escape on the desktop).
  virtual void on_back() {}
  // A letter key, lower case ('h' for the hint).
  virtual void on_key(char /*letter*/) {}
  // Components that a template carries must be copyable into a clone.
  virtual std::unique_ptr<Component> clone() const { return nullptr; }

  Object& object() const { return *object_; }
  Scene& scene() const;
  App& app() const;
  bool started() const { return started_; }

  // Runs the sequence at once up to its first wait; it then belongs to this component.
  std::uint64_t start_sequence(Sequence seq);
  void stop_sequences();

 private:
  friend class Object;
  friend class Scene;
  Object* object_ = nullptr;
  std::size_t slot_ = 0;  // place among its object's components
  bool awoken_ = false;
  bool started_ = false;
  bool per_frame_ = true;
  bool per_step_ = true;
};

namespace detail {
// One address per type: the key of an object's component lookups, compared without RTTI.
template <class T>
inline constexpr char type_key = 0;
}  // namespace detail

// Gives a component the copy that cloning a template needs.
template <class Derived, class Base = Component>
class Cloneable : public Base {
 public:
  using Base::Base;
  std::unique_ptr<Component> clone() const override {
    return std::make_unique<Derived>(static_cast<const Derived&>(*this));
  }
};

struct Transform {
  Vec3 position;
  float rotation_z = 0;  // degrees, counter-clockwise
  Vec3 scale{1, 1, 1};
};

class Object {
 public:
  Object(Scene& scene, std::uint64_t id, std::string name) : name(std::move(name)), scene_(&scene), id_(id) {}
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  std::string name;
  std::string tag;
  bool active = true;
  bool ui = false;  // drawn above the world; children inherit it
  Transform transform;

  template <class T, class... Args>
  T& add(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    attach(std::move(c));
    return ref;
  }
  // The first component that is a T. Answers are remembered until a component is added (none is
  // ever removed): the input phase, hit tests and the autoplayer ask every object every frame.
  template <class T>
  T* get() const {
    const void* key = &detail::type_key<T>;
    for (const Lookup& l : lookups_)
      if (l.key == key) return static_cast<T*>(const_cast<void*>(l.found));
    T* found = nullptr;
    for (const auto& c : components_)
      if ((found = dynamic_cast<T*>(c.get()))) break;
    lookups_.push_back({key, found});
    return found;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  Object* parent() const { return parent_; }
  const std::vector<Object*>& children() const { return children_; }
  void set_parent(Object* parent);
  Object* child(const std::string& name) const;

  Scene& scene() const { return *scene_; }
  std::uint64_t id() const { return id_; }
  bool destroyed() const { return destroyed_; }
  bool is_template() const { return template_; }
  bool active_in_hierarchy() const {
    for (const Object* o = this; o; o = o->parent_)
      if (!o->active || o->destroyed_) return false;
    return true;
  }
  bool in_ui() const;

  Transform world() const;
  // world().scale without the rest: the same products in the same order.
  Vec3 world_scale() const {
    if (!parent_) return transform.scale;
    const Vec3 ps = parent_->world_scale();
    return {ps.x * transform.scale.x, ps.y * transform.scale.y, ps.z * transform.scale.z};
  }
  Vec3 world_position() const { return world().position; }
  // The world point of a point given in this object's local space.
  Vec3 to_world(Vec3 local) const;
  Vec3 to_local(Vec3 world_point) const;

 private:
  friend class Scene;
  void attach(std::unique_ptr<Component> c);
  struct Lookup {
    const void* key;
    const void* found;  // the T*, or null
  };
  std::vector<std::unique_ptr<Component>> components_;
  mutable std::vector<Lookup> lookups_;
  std::vector<Object*> children_;
  Object* parent_ = nullptr;
  Scene* scene_;
  std::uint64_t id_;
  bool destroyed_ = false;
  bool template_ = false;
  std::uint64_t front_rank_ = 0;  // an interface root's place in its scene's stack; 0 never raised
};

}  // namespace plat
