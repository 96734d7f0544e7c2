/*
 * Ties components to objects and objects to parents, and works out world places by walking up the
 * parent chain. An added component is handed to the scene to be started, unless its object is a
 * template. Sequences run in the scene's scheduler with the component as their owner. World
 * transforms are computed afresh on each call, so a moved parent counts at once.
 */
#include "platform/core/object.h"

#include <algorithm>
#include <cmath>

#include "platform/core/app.h"
#include "platform/core/scene.h"

namespace plat {

Scene& Component::scene() const { return object_->scene(); }
App& Component::app() const { return object_->scene().app(); }

void Component::update() {
  // An override that calls this base version also loses its per-frame calls.
  per_frame_ = false;
  if (object_) object_->scene().note_idle_worker();
}

void Component::fixed_update() {
  per_step_ = false;
  if (object_) object_->scene().note_idle_worker();
}

std::uint64_t Component::start_sequence(Sequence seq) { return scene().scheduler().start(std::move(seq), this); }
void Component::stop_sequences() { scene().scheduler().kill_owned_by(this); }

void Object::attach(std::unique_ptr<Component> c) {
  c->object_ = this;
  c->slot_ = components_.size();
  c->awoken_ = c->started_ = false;
  Component* raw = c.get();
  components_.push_back(std::move(c));
  // A remembered null may now be wrong: the new component can be the type that was asked for.
  lookups_.clear();
  scene_->note_changed();
  if (!template_) scene_->note_new_component(raw);
}

void Object::set_parent(Object* parent) {
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  }
  // The local transform is kept, so the object's world place can jump when its parent changes.
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
}

Object* Object::child(const std::string& child_name) const {
  for (Object* c : children_)
    if (c->name == child_name) return c;
  return nullptr;
}

bool Object::in_ui() const {
  for (const Object* o = this; o; o = o->parent_)
    if (o->ui) return true;
  return false;
}

namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.0f;

Vec3 compose_point(const Transform& parent, Vec3 p) {
  const float sx = p.x * parent.scale.x, sy = p.y * parent.scale.y;
  // Most parents are not turned; the sums below come out the same without the sine and cosine.
  if (parent.rotation_z == 0) return {parent.position.x + sx, parent.position.y + sy, parent.position.z + p.z * parent.scale.z};
  // Scale first, then turn, then move: with a parent at (1, 0), scale 2, turned 90 degrees, local
  // (1, 0) becomes (2, 0), then (0, 2), then (1, 2).
  const float a = parent.rotation_z * kDegToRad;
  const float c = std::cos(a), s = std::sin(a);
  return {parent.position.x + c * sx - s * sy, parent.position.y + s * sx + c * sy,
          parent.position.z + p.z * parent.scale.z};
}
}  // namespace

Transform Object::world() const {
  if (!parent_) return transform;
  const Transform pw = parent_->world();
  Transform w;
  w.position = compose_point(pw, transform.position);
  w.rotation_z = pw.rotation_z + transform.rotation_z;
  w.scale = {pw.scale.x * transform.scale.x, pw.scale.y * transform.scale.y, pw.scale.z * transform.scale.z};
  return w;
}

Vec3 Object::to_world(Vec3 local) const { return compose_point(world(), local); }

Vec3 Object::to_local(Vec3 p) const {
  // Undoes compose_point() in reverse order: take off the position, turn back, then divide by the
  // scale.
  const Transform w = world();
  const float a = -w.rotation_z * kDegToRad;
  const float c = std::cos(a), s = std::sin(a);
  const float dx = p.x - w.position.x, dy = p.y - w.position.y;
  const float rx = c * dx - s * dy, ry = s * dx + c * dy;
  // An axis scaled to zero has no inverse, so it reads 0 rather than infinity or NaN.
  auto div = [](float v, float by) { return by == 0 ? 0.0f : v / by; };
  return {div(rx, w.scale.x), div(ry, w.scale.y), div(p.z - w.position.z, w.scale.z)};
}

}  // namespace plat
