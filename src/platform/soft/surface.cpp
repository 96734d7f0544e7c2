/*
 * Allocates, checks and duplicates pixel buffers, where an empty surface stays 0 by 0 with no
 * pixels.
 */
#include "platform/soft/surface.h"

#include <cstring>

namespace plat::soft {

Surface::Surface(int w, int h) {
  if (w <= 0 || h <= 0) return;
  px_.reset(static_cast<std::uint32_t*>(std::calloc(static_cast<std::size_t>(w) * h, 4)));
  if (!px_) return;
  // Set only once the memory is there, so a failed allocation leaves no size for opaque() to walk.
  w_ = w;
  h_ = h;
}

bool Surface::opaque() const {
  const std::size_t n = static_cast<std::size_t>(w_) * h_;
  for (std::size_t i = 0; i < n; ++i)
    if ((px_[i] >> 24) != 0xFF) return false;
  return true;
}

Surface Surface::copy() const {
  Surface out(w_, h_);
  if (out) std::memcpy(out.pixels(), pixels(), static_cast<std::size_t>(w_) * h_ * 4);
  return out;
}

}  // namespace plat::soft
