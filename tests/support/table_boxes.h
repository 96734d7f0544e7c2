#pragma once
// World boxes of what lies on the table, for tests of what covers what.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

#include "platform/core/object.h"
#include "platform/core/ui.h"

namespace support {

struct Box {
  float left, right, bottom, top;
};

// A card's box as it lies, turned on its side or not.
inline Box box_of(const plat::Object& card) {
  const auto* pic = card.get<plat::Picture>();
  const plat::Transform& t = card.transform;
  float w = pic->width * std::fabs(t.scale.x), h = pic->height * std::fabs(t.scale.y);
  if (std::fabs(std::fmod(std::fabs(t.rotation_z), 180.0f) - 90) < 1) std::swap(w, h);  // lying on its side
  return {t.position.x - w / 2, t.position.x + w / 2, t.position.y - h / 2, t.position.y + h / 2};
}

// A world box of what a player reads on the table: a text's, from its size and length (a glyph is
// taken as 0.6 of its height wide, a little more than the game's fonts give), or a picture's.
inline Box readable_box(const plat::Object& o) {
  const plat::Vec3 at = o.world_position();
  if (const auto* t = o.get<plat::Text>()) {
    const std::size_t glyphs = static_cast<std::size_t>(
        std::count_if(t->text.begin(), t->text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
    const float half_w = 0.3f * t->size * static_cast<float>(glyphs), half_h = t->size / 2;
    const float left = t->align == plat::Align::left ? at.x : t->align == plat::Align::right ? at.x - 2 * half_w : at.x - half_w;
    return {left, left + 2 * half_w, at.y - half_h, at.y + half_h};
  }
  const auto* pic = o.get<plat::Picture>();
  return {at.x - pic->width / 2, at.x + pic->width / 2, at.y - pic->height / 2, at.y + pic->height / 2};
}

// A button's or another control's box, where it takes presses.
inline Box control_box(const plat::Object& o) {
  const auto* c = o.get<plat::Control>();
  const plat::Vec3 at = o.world_position();
  return {at.x - c->width / 2, at.x + c->width / 2, at.y - c->height / 2, at.y + c->height / 2};
}

inline bool overlap(const Box& a, const Box& b) {
  return a.left < b.right && b.left < a.right && a.bottom < b.top && b.bottom < a.top;
}

}  // namespace support
