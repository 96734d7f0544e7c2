/*
 * Maps pixels, y down from the top left, to world units, y up, and back with one scale.
 */
#include "platform/core/input.h"

#include <algorithm>

namespace plat {

float Camera::pixels_per_unit() const {
  // The smaller ratio fits both axes; the larger would push one off screen.
  return std::min(screen_width / shown_width(), screen_height / shown_height());
}

Vec3 Camera::screen_to_world(float sx, float sy) const {
  const float ppu = pixels_per_unit();
  return {(sx - screen_width / 2.0f) / ppu, shown_centre_y() + (screen_height / 2.0f - sy) / ppu, 0};
}

void Camera::world_to_screen(Vec3 w, float& sx, float& sy) const {
  const float ppu = pixels_per_unit();
  sx = screen_width / 2.0f + w.x * ppu;
  sy = screen_height / 2.0f - (w.y - shown_centre_y()) * ppu;
}

}  // namespace plat
