/*
 * Keeps the running tweens in a list and steps them all in update. A tween takes its start value
 * from the object when it is added, apply writes the blended value back, and finished tweens leave
 * the list once the loop is over. Several tweens may drive one property: they are applied in list
 * order, so the later started overwrites the earlier within a frame.
 */
#include "platform/core/tween.h"

#include <algorithm>

#include "platform/core/app.h"
#include "platform/core/object.h"
#include "platform/core/pace_watch.h"
#include "platform/core/trace.h"

namespace plat {

namespace {
Vec3 current(const Object& o, TweenKind kind) {
  switch (kind) {
    case TweenKind::move: return o.transform.position;
    case TweenKind::scale: return o.transform.scale;
    case TweenKind::rotate_z: return {o.transform.rotation_z, 0, 0};
  }
  return {};
}
float lerp(float a, float b, double f) { return static_cast<float>(a + (b - a) * f); }

void trace_start(Trace& trace, const Object& obj, TweenKind kind, Vec3 from, Vec3 to, double duration, Ease ease,
                 int repeat) {
  static const char* kinds[] = {"move", "scale", "rotate_z"};
  static const char* eases[] = {"linear", "ease_in_quad"};
  trace.write("tween " + obj.name + " " + kinds[static_cast<int>(kind)] + " from " + exact(from) + " to " + exact(to) +
              " over " + exact(duration) + " " + eases[static_cast<int>(ease)] + " x" + std::to_string(repeat));
}
}  // namespace

std::uint64_t Tweens::add(Object& obj, TweenKind kind, Vec3 to, double duration, Ease ease, int repeat) {
  Tween t{next_id_++, &obj, kind, current(obj, kind), to, duration, 0, ease, std::max(1, repeat)};
  // Traced before the duration is looked at, so a tween that lands at once has its line too.
  if (Trace* trace = obj.scene().app().trace()) trace_start(*trace, obj, kind, t.from, to, duration, ease, repeat);
  // Such a tween gets an id but never enters the list, so running(id) is false straight away, and
  // update never divides by a zero duration.
  if (duration <= 0) {
    apply(t, 1.0);
    return t.id;
  }
  list_.push_back(t);
  return t.id;
}

std::uint64_t Tweens::move(Object& obj, Vec3 to, double d, Ease e, int r) { return add(obj, TweenKind::move, to, d, e, r); }
std::uint64_t Tweens::scale(Object& obj, Vec3 to, double d, Ease e, int r) { return add(obj, TweenKind::scale, to, d, e, r); }
std::uint64_t Tweens::rotate_z(Object& obj, float deg, double d, Ease e, int r) {
  return add(obj, TweenKind::rotate_z, {deg, 0, 0}, d, e, r);
}

void Tweens::apply(Tween& t, double f) {
  if (t.ease == Ease::ease_in_quad) f = f * f;
  Vec3 v{lerp(t.from.x, t.to.x, f), lerp(t.from.y, t.to.y, f), lerp(t.from.z, t.to.z, f)};
  if (f >= 1.0) v = t.to;  // land exactly
  switch (t.kind) {
    case TweenKind::move: t.obj->transform.position = v; break;
    case TweenKind::scale: t.obj->transform.scale = v; break;
    case TweenKind::rotate_z: t.obj->transform.rotation_z = v.x; break;
  }
}

void Tweens::update(double dt) {
  // Tweens started while this runs (none today) would wait for the next frame.
  const std::size_t n = list_.size();
  PaceWatch* watch = pace_watch();
  for (std::size_t i = 0; i < n; ++i) {
    Tween& t = list_[i];
    // A tween's first frame already moves it: it runs from there, in wall time too.
    if (watch && t.elapsed == 0 && t.plays_left > 0)
      watch->began({this, t.id, true}, t.duration * t.plays_left - std::min(dt, t.duration * t.plays_left));
    t.elapsed += dt;
    // Time past the end of a play carries into the next: with duration 0.2, elapsed 0.5 and 3
    // plays left, this ends at 0.1 with 1 left, halfway through the last play.
    while (t.elapsed >= t.duration && t.plays_left > 1) {
      t.elapsed -= t.duration;
      --t.plays_left;
    }
    apply(t, std::min(1.0, t.elapsed / t.duration));
    if (t.elapsed >= t.duration) {
      // Zero marks the tween for the erase below; erasing here would shift the indexes the loop
      // runs on.
      t.plays_left = 0;
      if (watch) watch->ended({this, t.id, true});
    }
  }
  list_.erase(std::remove_if(list_.begin(), list_.end(), [](const Tween& t) { return t.plays_left == 0; }), list_.end());
}

void Tweens::kill_for(const Object* obj) {
  list_.erase(std::remove_if(list_.begin(), list_.end(), [obj](const Tween& t) { return t.obj == obj; }), list_.end());
}

Vec3 Tweens::resting(const Object& obj, TweenKind kind) const {
  Vec3 rest = current(obj, kind);
  double last_end = -1;
  for (const Tween& t : list_) {
    if (t.obj != &obj || t.kind != kind) continue;
    // Whole plays to come plus the rest of this one: 3 plays of 2 s, 0.5 s in, leave 4 + 1.5 =
    // 5.5.
    const double left = (t.plays_left - 1) * t.duration + (t.duration - t.elapsed);
    if (left >= last_end) {
      last_end = left;
      rest = t.to;
    }
  }
  return rest;
}

void Tweens::redirect(Object& obj, TweenKind kind, Vec3 to) {
  bool running = false;
  for (Tween& t : list_) {
    if (t.obj != &obj || t.kind != kind) continue;
    running = true;
    t.from = current(obj, kind);
    t.to = to;
    // Must come before the two resets below, as it reads both old values.
    t.duration = (t.plays_left - 1) * t.duration + (t.duration - t.elapsed);
    // With elapsed at zero, the next update reports the tween to the watch again, under the same
    // id and with its new duration.
    t.elapsed = 0;
    t.plays_left = 1;
  }
  if (running) return;
  Tween at_once{0, &obj, kind, to, to, 0, 0, Ease::linear, 1};
  apply(at_once, 1.0);
}

bool Tweens::running(std::uint64_t id) const {
  return std::any_of(list_.begin(), list_.end(), [id](const Tween& t) { return t.id == id; });
}

}  // namespace plat
