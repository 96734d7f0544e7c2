#pragma once
// Tweens: move, scale or turn an object to a target over a duration.
#include <cstdint>
#include <vector>

#include "platform/core/math.h"

namespace plat {

class Object;

enum class Ease { linear, ease_in_quad };
enum class TweenKind { move, scale, rotate_z };

class Tweens {
 public:
  // repeat is the number of plays; a duration <= 0 lands on the target at once.
  std::uint64_t move(Object& obj, Vec3 to, double duration, Ease ease = Ease::linear, int repeat = 1);
  std::uint64_t scale(Object& obj, Vec3 to, double duration, Ease ease = Ease::linear, int repeat = 1);
  std::uint64_t rotate_z(Object& obj, float degrees, double duration, Ease ease = Ease::linear, int repeat = 1);

  void update(double dt);
  void kill_all() { list_.clear(); }
  void kill_for(const Object* obj);
  std::size_t active() const { return list_.size(); }
  bool running(std::uint64_t id) const;
  // Where the object comes to rest on this property: the target of the running tween of that kind
  // that ends last (of two ending together, the later started, as it is applied last), else the
  // value it has now.
  Vec3 resting(const Object& obj, TweenKind kind) const;
  // Sends the object on to a new target: each running tween of that kind on it goes there from
  // where the object is now, in the time it had left; with none running, the object is put there.
  void redirect(Object& obj, TweenKind kind, Vec3 to);

 private:
  struct Tween {
    std::uint64_t id;
    Object* obj;
    TweenKind kind;
    Vec3 from, to;
    double duration, elapsed;
    Ease ease;
    int plays_left;
  };
  std::uint64_t add(Object& obj, TweenKind kind, Vec3 to, double duration, Ease ease, int repeat);
  static void apply(Tween& t, double f);
  std::vector<Tween> list_;
  std::uint64_t next_id_ = 1;
};

}  // namespace plat
