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
  virtual void update() {}
  virtual void fixed_update() {}
  virtual void on_pause(bool /*paused*/) {}
  virtual void on_focus(bool /*focused*/) {}
  // The platform's back key (Escape on the desktop).
  virtual void on_back() {}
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
  bool awoken_ = false;
  bool started_ = false;
};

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
  template <class T>
  T* get() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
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
  bool active_in_hierarchy() const;
  bool in_ui() const;

  Transform world() const;
  Vec3 world_position() const { return world().position; }
  // The world point of a point given in this object's local space.
  Vec3 to_world(Vec3 local) const;
  Vec3 to_local(Vec3 world_point) const;

 private:
  friend class Scene;
  void attach(std::unique_ptr<Component> c);
  std::vector<std::unique_ptr<Component>> components_;
  std::vector<Object*> children_;
  Object* parent_ = nullptr;
  Scene* scene_;
  std::uint64_t id_;
  bool destroyed_ = false;
  bool template_ = false;
};

}  // namespace plat
