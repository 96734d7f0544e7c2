#pragma once
// A card laid on a test's table: a picture of a card's size, drawn in the order given.
#include <string>

#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/core/ui.h"

namespace sdl_test {

inline plat::Object& card(plat::Scene& s, const std::string& image, plat::Vec3 at, int order = 0) {
  auto& o = s.create(image);
  o.transform.position = at;
  auto& pic = o.add<plat::Picture>();
  pic.image = image;
  pic.width = 1;
  pic.height = 1.4f;
  pic.order = order;
  return o;
}

}  // namespace sdl_test
