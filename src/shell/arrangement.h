#pragma once
// The scene laid out for the window's shape: as it was built while the view is wider than tall, or
// with its portrait places while it is taller. A turn takes effect in the update phase of the
// frame that first sees the new shape, before anything of the game moves: the scene's objects go
// to their places, then each follower lays out what it moves itself (the cards), so the frame drawn
// shows the new arrangement whole. The wide arrangement is never written, only given back.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/object.h"

// The changes of one portrait layout. Each object's wide values (its place and the sizes of its
// pictures, controls and text) are kept the first time it is changed, and all of them come back
// with `undo`.
class Relayout {
 public:
  // The object's place in its parent, its depth kept.
  Relayout& place(plat::Object* o, float x, float y);
  // The size of its picture or image, its control and its collider, whichever it has.
  Relayout& size(plat::Object* o, float w, float h);
  Relayout& text_size(plat::Object* o, float size);
  // Another wording that fits the narrower view (a line broken in two); only for a text the game
  // never changes.
  Relayout& text(plat::Object* o, const std::string& words);
  // Places, sizes and text sizes of everything under the object (not itself) times `k`.
  Relayout& enlarge_content(plat::Object* o, float k);
  // The same for the object itself and everything under it.
  Relayout& enlarge(plat::Object* o, float k);
  void undo();

 private:
  struct Kept {
    plat::Object* object;
    plat::Vec3 position;
    float picture_w, picture_h, image_w, image_h, control_w, control_h, collider_w, collider_h, text;
    std::string words;
    bool reworded;  // only then are the words given back: the game changes the others
  };
  void keep(plat::Object* o);
  std::vector<Kept> kept_;
};

class Arrangement : public plat::Component {
 public:
  // Lays the scene out for the portrait view.
  std::function<void(Relayout&)> portrait;

  bool portrait_shown() const { return portrait_; }
  // How many times the scene has turned: a part that keeps a place of its own sees a turn by it.
  int turns() const { return turns_; }
  // Told after every turn, the scene's objects in their new places.
  void follow(std::function<void()> relay) { followers_.push_back(std::move(relay)); }

  void start() override { follow_view(); }
  void update() override { follow_view(); }
  // Turns now if the view has turned: what reads places before the frame's update asks this first.
  void follow_view();

 private:
  bool portrait_ = false;
  int turns_ = 0;
  Relayout edits_;
  std::vector<std::function<void()>> followers_;
};

namespace arrangement {
// The scene's arrangement, none in a scene without one (it is then always wide).
Arrangement* of(plat::Scene& scene);
bool portrait(plat::Scene& scene);
}  // namespace arrangement
