#pragma once
// Pointer input and the camera that maps the screen to the world.
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/core/math.h"

namespace plat {

// Orthographic, y up, a 16:9 view letterboxed into any window. It reaches from just under the
// human's row, so a trick won by the human still flies out of sight, to a little above North's
// cards, which stand 1.4 high at y = 4.5.
class Camera {
 public:
  static constexpr float view_bottom = -5.0f;
  static constexpr float view_top = 5.3f;
  static constexpr float view_height = view_top - view_bottom;
  static constexpr float view_width = view_height * 16 / 9;
  static constexpr float centre_y = (view_top + view_bottom) / 2;  // the view's centre; x is 0 there
  int screen_width = 1280, screen_height = 720;

  float pixels_per_unit() const;
  Vec3 screen_to_world(float sx, float sy) const;
  void world_to_screen(Vec3 w, float& sx, float& sy) const;
};

// The number of the frame that was on the screen when an input was made: it counts for what that
// frame showed, nothing shown later. Unstamped, it was made just now, seeing the frame run last.
inline constexpr std::int64_t kSeenNow = -1;

struct PointerEvent {
  enum class Type { down, up, move } type;
  float sx, sy;  // screen pixels
  std::int64_t seen = kSeenNow;
};

// A key that went down. Digits come as `character` with `ch` set; letters go to App::key.
enum class Key { left, right, up, down, enter, space, tab, back_tab, character };
struct KeyPress {
  Key key;
  char ch = 0;
  std::int64_t seen = kSeenNow;
  // The same key, whenever it was made.
  friend bool operator==(const KeyPress& a, const KeyPress& b) { return a.key == b.key && a.ch == b.ch; }
};

class Input {
 public:
  Camera camera;
  // A finger's target in world units: a control drawn smaller takes taps in a box grown to this
  // side (Scene::control_at). 0, as on the desktop: controls take presses only where drawn.
  float target_side = 0;

  void push(PointerEvent e) { queue_.push_back(e); }
  void push_key(KeyPress k) { key_queue_.push_back(k); }
  bool idle() const { return queue_.empty() && key_queue_.empty() && !held_; }
  // The keys of this frame that the interface did not take (Tab and a pressed button take theirs).
  const std::vector<KeyPress>& keys() const { return keys_; }
  bool key_went_down(KeyPress k) const {
    for (const KeyPress& e : keys_)
      if (e == k) return true;
    return false;
  }
  // Whether the input being handled now (a press's click, a key's) was made before the given frame
  // showed: it was meant for what showed earlier. Outside the handling of an input, false.
  bool made_before(std::int64_t frame) const { return handling_seen_ < frame; }
  // A press that went down this frame and that no control took.
  bool pointer_went_down() const { return went_down_; }
  Vec3 pointer_world() const { return world_; }
  bool pointer_held() const { return held_; }
  // The pointer has moved with no button down since the last press: it hovers where it points.
  bool pointer_hovering() const { return hovering_; }
  // It moved so this frame.
  bool pointer_moved() const { return moved_; }

  // Used by the app's input phase.
  std::vector<PointerEvent> take_events() {
    std::vector<PointerEvent> out;
    out.swap(queue_);
    return out;
  }
  void begin_frame() {
    went_down_ = false;
    moved_ = false;
    keys_.clear();
  }
  std::vector<KeyPress> take_keys() {
    std::vector<KeyPress> out;
    out.swap(key_queue_);
    return out;
  }
  void pass_key(KeyPress k) { keys_.push_back(k); }
  void set_world_press(Vec3 w) {
    went_down_ = true;
    world_ = w;
  }
  void set_position(Vec3 w, bool held) {
    world_ = w;
    held_ = held;
    if (held) hovering_ = false;
  }
  void set_hovering() {
    hovering_ = !held_;
    moved_ = hovering_;
  }
  void set_handling(std::int64_t seen) { handling_seen_ = seen; }
  void end_handling() { handling_seen_ = kHandlingNone; }

 private:
  std::vector<PointerEvent> queue_;
  std::vector<KeyPress> key_queue_, keys_;
  bool went_down_ = false;
  bool held_ = false;
  bool hovering_ = false;
  bool moved_ = false;
  Vec3 world_;
  static constexpr std::int64_t kHandlingNone = std::numeric_limits<std::int64_t>::max();
  std::int64_t handling_seen_ = kHandlingNone;
};

}  // namespace plat
