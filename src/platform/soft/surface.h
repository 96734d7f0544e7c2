#pragma once
// A picture in memory, as the software renderer paints and copies them: 0xAARRGGBB words with
// straight alpha, one row after another. It owns its pixels and is moved, never copied.
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace plat::soft {

class Surface {
 public:
  Surface() = default;
  // Cleared to transparent black; empty when a side is not positive or there is no memory.
  Surface(int w, int h);

  int width() const { return w_; }
  int height() const { return h_; }
  int pitch() const { return w_; }  // in words
  std::uint32_t* pixels() { return px_.get(); }
  const std::uint32_t* pixels() const { return px_.get(); }
  std::uint32_t* row(int y) { return px_.get() + static_cast<std::size_t>(y) * w_; }
  const std::uint32_t* row(int y) const { return px_.get() + static_cast<std::size_t>(y) * w_; }
  explicit operator bool() const { return px_ != nullptr; }
  // Every alpha is 255.
  bool opaque() const;
  Surface copy() const;

 private:
  struct Free {
    void operator()(std::uint32_t* p) const { std::free(p); }
  };
  int w_ = 0, h_ = 0;
  // calloc's: a large picture's untouched pages cost nothing until painted.
  std::unique_ptr<std::uint32_t[], Free> px_;
};

}  // namespace plat::soft
