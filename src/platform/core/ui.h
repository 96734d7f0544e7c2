#pragma once
// Pictures, colliders and the interface controls. Sizes are in the owning object's local units;
// everything is centred on the object's position.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/object.h"

namespace plat {

// A picture in the world, drawn by `order`, then by z (farther first), then creation.
class Picture : public Cloneable<Picture> {
 public:
  std::string image;  // a name the renderer knows how to draw ("face:12", "back", "cup", …)
  float width = 1, height = 1;
  int order = 0;
  bool visible = true;
  Color tint = colors::white;
};

// What the game's settings change in how pictures are painted, beyond their names.
struct PictureStyle {
  bool four_colour = false;  // clubs and diamonds in inks of their own
  friend bool operator==(const PictureStyle&, const PictureStyle&) = default;
};

class Collider : public Cloneable<Collider> {
 public:
  float width = 1, height = 1;
};

enum class Align { left, center, right };

class Text : public Cloneable<Text> {
 public:
  std::string text;
  Color color = colors::white;
  bool bold = false;
  float size = 0.4f;  // glyph height
  Align align = Align::center;
  int order = 0;  // among world drawings, as a picture's order
};

// A flat shape behind texts and controls: panels, buttons, bars.
class Image : public Cloneable<Image> {
 public:
  std::string image = "panel";
  float width = 1, height = 1;
  Color color = colors::white;
  bool visible = true;
  int order = 0;  // among world drawings, as a picture's order
};

// Figures drawn inside the box of the object's Image (which gives its backing, order and
// visibility): each series of values is a polyline or a row of bars across the box, with `low` at
// the box's bottom and `high` at its top. Labels are Texts of their own.
class Chart : public Cloneable<Chart> {
 public:
  struct Series {
    std::vector<float> values;
    Color color = colors::white;
    bool bars = false;  // else a line through the values, evenly spaced
  };
  std::vector<Series> series;
  float low = 0, high = 1;
  float margin = 0.1f;        // kept clear inside the box on every side
  Color axis{255, 255, 255, 140};  // the base line, and the zero line when it lies within
};

// Base of everything a press can land on.
class Control : public Component {
 public:
  float width = 1, height = 1;
  bool interactable = true;
  bool focused = false;  // the keyboard's focus: Enter presses it
  bool held = false;  // the pointer went down on it and has not come up yet
  bool contains(Vec3 world_point) const;
  // Whether its box, each side grown about its middle to at least `side` world units, holds the
  // point: where a finger's tap lands on it though it is drawn smaller. 0: contains().
  bool takes(Vec3 world_point, float side) const;
};

class Button : public Cloneable<Button, Control> {
 public:
  std::function<void()> on_click;
  // Enter presses it while its dialog is the top one that has such a button.
  bool is_default = false;
  void click() {
    if (on_click) on_click();
  }
};

class Slider : public Cloneable<Slider, Control> {
 public:
  float value = 0, min = 0, max = 1;
  std::function<void(float)> on_change;
  void set_value(float v);
  void set_from_world(Vec3 world_point);
};

class Toggle : public Cloneable<Toggle, Control> {
 public:
  bool is_on = false;
  std::function<void(bool)> on_change;
  void set(bool on);
};

class Dropdown : public Cloneable<Dropdown, Control> {
 public:
  std::vector<std::string> options;
  int selected = 0;
  bool open = false;
  std::function<void(int)> on_change;
  void select(int index);
  // Index of the open list's option under the point, or -1.
  int option_at(Vec3 world_point) const;
  float option_height() const { return height; }
};

// Grows a panel to its shown scale over `seconds`, over every panel opened before it.
void open_panel(Object& panel, Vec3 shown_scale, double seconds);

// Lays its children out in rows of `columns`, in creation order, from its top-left corner.
class Grid : public Cloneable<Grid> {
 public:
  int columns = 1;
  float cell_width = 1, cell_height = 0.5f;
  void update() override { layout(); }
  void layout();
};

}  // namespace plat
