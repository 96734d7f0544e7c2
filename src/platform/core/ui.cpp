/*
 * Hit tests and value changes for the controls, plus the grid's placing of children. World points
 * are first brought into the object's local space, where a box is centred on the origin and y
 * grows upwards. Setters call on_change after storing the new value, and just when it differs from
 * the old.
 */
#include "platform/core/ui.h"

#include <algorithm>
#include <cmath>

#include "platform/core/scene.h"

namespace plat {

bool Control::contains(Vec3 p) const {
  const Vec3 l = object().to_local(p);
  return std::fabs(l.x) <= width / 2 && std::fabs(l.y) <= height / 2;
}

bool Control::takes(Vec3 p, float side) const {
  if (side <= 0) return contains(p);
  const Vec3 scale = object().world_scale();
  const float sx = std::fabs(scale.x), sy = std::fabs(scale.y);
  if (sx < 1e-6f || sy < 1e-6f) return false;
  const Vec3 l = object().to_local(p);
  // The side is in world units, so it is divided by the scale: at scale 0.5, a side of 60 makes a
  // width of 40 count as 120.
  return std::fabs(l.x) <= std::max(width, side / sx) / 2 && std::fabs(l.y) <= std::max(height, side / sy) / 2;
}

void open_panel(Object& panel, Vec3 shown_scale, double seconds) {
  panel.scene().bring_to_front(panel);
  panel.scene().tweens().scale(panel, shown_scale, seconds);
}

void Slider::set_value(float v) {
  // NaN would pass through clamp and differ from any stored value, itself included.
  if (std::isnan(v)) v = min;
  v = std::clamp(v, min, max);
  if (v == value) return;
  value = v;
  if (on_change) on_change(value);
}

void Slider::set_from_world(Vec3 p) {
  const Vec3 l = object().to_local(p);
  const float f = width > 0 ? (l.x + width / 2) / width : 0;
  set_value(min + std::clamp(f, 0.0f, 1.0f) * (max - min));
}

void Toggle::set(bool on) {
  if (on == is_on) return;
  is_on = on;
  if (on_change) on_change(is_on);
}

void Dropdown::select(int index) {
  if (index < 0 || index >= static_cast<int>(options.size())) return;
  const bool changed = index != selected;
  selected = index;
  if (changed && on_change) on_change(selected);
}

int Dropdown::option_at(Vec3 p) const {
  if (!open) return -1;
  const Vec3 l = object().to_local(p);
  if (std::fabs(l.x) > width / 2) return -1;
  // The list hangs below the box, one row per option.
  const float below = -(l.y + height / 2);
  if (below < 0) return -1;
  // With rows 30 high, a point 65 below the box falls in row 2, the third option.
  const int row = static_cast<int>(below / option_height());
  return row < static_cast<int>(options.size()) ? row : -1;
}

void Grid::layout() {
  int i = 0;
  for (Object* c : object().children()) {
    if (c->destroyed()) continue;
    // Destroyed children use up no cell. With 3 columns, i = 4 gives row 1, column 1.
    const int row = i / std::max(1, columns), col = i % std::max(1, columns);
    c->transform.position.x = (col + 0.5f) * cell_width;
    c->transform.position.y = -(row + 0.5f) * cell_height;
    ++i;
  }
}

}  // namespace plat
