#include "scenes/widgets.h"

#include "platform/core/input.h"

namespace scenes {

namespace {

plat::Object& make_object(plat::Scene& s, const std::string& name, float x, float y, plat::Object* parent) {
  plat::Object& o = s.create(name, parent);
  // Children inherit the layer, so only roots need the flag.
  if (!parent) o.ui = true;
  o.transform.position = {x, y, 0};
  return o;
}

}  // namespace

plat::Object& make_button(plat::Scene& s, const std::string& name, const std::string& label, float x, float y, float w,
                          float h, std::function<void()> on_click, plat::Object* parent, plat::Color color) {
  plat::Object& o = make_object(s, name, x, y, parent);
  auto& button = o.add<plat::Button>();
  button.width = w;
  button.height = h;
  button.on_click = std::move(on_click);
  auto& face = o.add<plat::Image>();
  face.image = "button";
  face.width = w;
  face.height = h;
  face.color = color;
  face.order = 1;
  TextStyle caption;
  caption.size = h * 0.45f;
  caption.bold = true;
  caption.color = plat::colors::white;
  caption.order = 2;
  make_text(s, name + "Label", label, 0, 0, caption, &o);
  return o;
}

plat::Object& make_text(plat::Scene& s, const std::string& name, const std::string& text, float x, float y,
                        const TextStyle& style, plat::Object* parent) {
  plat::Object& o = make_object(s, name, x, y, parent);
  auto& t = o.add<plat::Text>();
  t.text = text;
  t.size = style.size;
  t.color = style.color;
  t.bold = style.bold;
  t.align = style.align;
  t.order = style.order;
  return o;
}

plat::Object& make_panel(plat::Scene& s, const std::string& name, float x, float y, float w, float h,
                         plat::Object* parent, plat::Color color) {
  plat::Object& o = make_object(s, name, x, y, parent);
  auto& img = o.add<plat::Image>();
  img.image = "panel";
  img.width = w;
  img.height = h;
  img.color = color;
  img.order = 0;
  return o;
}

plat::Object& make_felt(plat::Scene& s) {
  plat::Object& felt = s.create("Background");
  auto& pic = felt.add<plat::Picture>();
  pic.image = "felt";
  pic.width = plat::Camera::view_width;
  pic.height = plat::Camera::view_height;
  pic.order = -100;
  felt.transform.position.y = plat::Camera::centre_y;
  return felt;
}

}  // namespace scenes
