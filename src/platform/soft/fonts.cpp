/*
 * Turns rendered text into masks of 0 to 1: ink_mask finds the pixel size that gives the wanted
 * ink height, then mask renders at it or reuses the bytes kept.
 */
#include "platform/soft/fonts.h"

#include <algorithm>
#include <cmath>

namespace plat::soft {

Mask Fonts::as_mask(const TextCoverage& c) {
  Mask m;
  m.w = c.w;
  m.h = c.h;
  m.a.resize(c.a.size());
  for (std::size_t i = 0; i < m.a.size(); ++i) m.a[i] = c.a[i] / 255.0f;
  return m;
}

Mask Fonts::mask(const std::string& utf8, bool bold, int px) {
  const auto key = std::make_tuple(utf8, bold, px);
  auto it = masks_.find(key);
  if (it == masks_.end()) {
    // Checked before adding, so at most 257 entries are held; `it` is set anew below.
    if (masks_.size() > 256) masks_.clear();
    TextCoverage c = render(utf8, bold, px);
    // An empty render is not kept, so the next call tries again.
    if (c.a.empty()) return {};
    it = masks_.emplace(key, std::move(c)).first;
  }
  return as_mask(it->second);
}

Mask Fonts::ink_mask(const std::string& utf8, bool bold, float ink_height) {
  if (!ready()) return {};
  const auto key = std::make_pair(utf8, bold);
  auto it = ink_ratio_.find(key);
  if (it == ink_ratio_.end()) {
    constexpr int probe = 128;
    float x0, y0, x1, y1;
    // Measured once, at a size nothing is drawn at: not kept.
    const Mask m = as_mask(render(utf8, bold, probe));
    const float ratio = m.ink_box(x0, y0, x1, y1) ? (y1 - y0) / probe : 0.7f;
    it = ink_ratio_.emplace(key, ratio).first;
  }
  // Ink 96 pixels tall at the probe's 128 gives 0.75, so an ink_height of 30 asks for size 40.
  const int px = std::max(4, static_cast<int>(std::ceil(ink_height / it->second)));
  return mask(utf8, bold, px);
}

}  // namespace plat::soft
