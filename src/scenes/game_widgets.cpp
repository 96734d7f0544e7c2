/*
 * Makes the pieces a dialog is put together from: each builder creates one named object, fills in
 * its components and returns it for the caller to wire up or hide. A panel may stand alone, while
 * the other pieces need a parent. A button is made of a press area and a face of the same size,
 * and calls the text builder for its caption.
 */
#include "scenes/game_widgets.h"

namespace scenes::game_ui {

plat::Object& panel(plat::Scene& s, const std::string& name, plat::Object* parent, float w, float h, int order) {
  plat::Object& o = s.create(name, parent);
  // Only the panel sets this flag; the builders below leave it as they find it.
  o.ui = true;
  auto& img = o.add<plat::Image>();
  img.image = "panel";
  img.width = w;
  img.height = h;
  img.color = kPanelColor;
  img.order = order;
  return o;
}

plat::Object& text(plat::Scene& s, const std::string& name, plat::Object& parent, plat::Vec3 at, const std::string& str,
                   float size, int order, bool bold, plat::Color color) {
  plat::Object& o = s.create(name, &parent);
  o.transform.position = at;
  auto& t = o.add<plat::Text>();
  t.text = str;
  t.size = size;
  t.bold = bold;
  t.color = color;
  t.order = order;
  return o;
}

plat::Object& button(plat::Scene& s, const std::string& name, plat::Object& parent, plat::Vec3 at, float w, float h,
                     const std::string& label, int order, std::function<void()> on_click, float label_size) {
  plat::Object& o = s.create(name, &parent);
  o.transform.position = at;
  auto& b = o.add<plat::Button>();
  b.width = w;
  b.height = h;
  b.on_click = std::move(on_click);
  auto& img = o.add<plat::Image>();
  img.image = "button";
  img.width = w;
  img.height = h;
  img.color = kButtonColor;
  img.order = order;
  // One order above the face, so the caption is not covered by it. Without a size of its own, the
  // label of a button 0.5 high gets 0.275.
  text(s, name + "Label", o, {0, 0, 0}, label, label_size > 0 ? label_size : h * 0.55f, order + 1);
  return o;
}

plat::Object& picture(plat::Scene& s, const std::string& name, plat::Object& parent, plat::Vec3 at,
                      const std::string& image, float w, float h, int order, bool visible) {
  plat::Object& o = s.create(name, &parent);
  o.transform.position = at;
  auto& p = o.add<plat::Picture>();
  p.image = image;
  p.width = w;
  p.height = h;
  p.order = order;
  p.visible = visible;
  return o;
}

}  // namespace scenes::game_ui
